#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace velmor::server {

struct ListenAddress {
  std::string host = "127.0.0.1";  // an IPv6 host is kept without its brackets
  int port = 8080;                 // 0: any free port

  // "127.0.0.1:8080", "[::1]:8080"
  std::string to_string() const;
};

struct Options {
  ListenAddress listen;
  std::filesystem::path data_dir;
  std::filesystem::path client_dir = "client/dist";
  std::string mail_domain = "velmor.test";
  std::string public_url;  // empty: http:// and the bound listen address
  std::vector<std::string> allowed_origins{"velmor://app"};
  std::filesystem::path captcha_secret_file;  // empty: sign-up and aliases ask for no captcha
  std::string captcha_verify_url = "https://api.hcaptcha.com/siteverify";
  long long session_lifetime_seconds = 30LL * 24 * 60 * 60;
  int auth_limit_per_minute = 20;  // per client address, on each group of sign-in and account requests
};

struct ShowHelp {};

struct OptionsError {
  std::string message;
};

// What start-up reads from the environment, passed in so that parsing stays pure.
struct Environment {
  std::string xdg_data_home;
  std::string home;
};

// Parses the command line without the program name; --help (or -h) anywhere asks for help. Options take
// their value as the next argument or after '=' ("--listen=127.0.0.1:0"). The first --allow-origin
// replaces the default list, later ones add to it. The data directory defaults to $XDG_DATA_HOME/velmor,
// else $HOME/.local/share/velmor.
std::variant<Options, ShowHelp, OptionsError> parse_options(const std::vector<std::string>& args,
                                                            const Environment& environment);

// The --help text.
std::string usage();

}  // namespace velmor::server
