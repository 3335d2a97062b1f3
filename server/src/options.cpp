/*
 * Turns command-line arguments into Options, starting from the defaults in Options and a data
 * directory chosen from the passed Environment. parse_options first looks for --help or -h
 * anywhere, then walks the arguments, splitting each into a name and a value taken after '=' or
 * from the next argument, and hands both to apply, which checks the value with the small parsers
 * here and stores it. The first error stops parsing and becomes an OptionsError naming the option,
 * what was expected and what was given; usage returns the help text.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace velmor::server {

namespace {

// ASCII letters and digits only, independent of the C locale, unlike std::isalnum.
bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::optional<ListenAddress> parse_listen(std::string_view text) {
  // The last colon splits host from port, so a bracketed IPv6 host such as "[::1]:8080" keeps its
  // inner colons.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  const std::string_view port_text = text.substr(colon + 1);
  // Brackets are stripped only around a non-empty host: "[::1]" becomes "::1", while "[]" falls
  // through and is refused below for its brackets; an unbracketed host such as "::1" from
  // "::1:8080" is refused for its colon.
  if (host.size() > 2 && host.starts_with('[') && host.ends_with(']')) {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return std::nullopt;  // IPv6 needs brackets: [::1]:8080
  }
  if (host.empty() || host.find_first_of("[]/ ") != std::string_view::npos) return std::nullopt;
  int port = -1;
  const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The whole port text must be digits: "", "8080x" and "+80" are refused, a too-large number is a
  // from_chars error, and "-1" parses but fails the range check below.
  if (port_text.empty() || error != std::errc() || end != port_text.data() + port_text.size()) return std::nullopt;
  if (port < 0 || port > 65535) return std::nullopt;
  return ListenAddress{std::string(host), port};
}

// Labels of letters, digits and inner hyphens, joined by dots.
bool is_domain(std::string_view text) {
  // 253 and 63 are the DNS limits on a whole name and on one label.
  if (text.empty() || text.size() > 253) return false;
  while (true) {
    // Each pass checks the label up to the next dot; "velmor.test." ends with an empty label and
    // is refused, and so is "a..b".
    const auto dot = text.find('.');
    const auto label = text.substr(0, dot);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), [](char c) { return is_alnum(c) || c == '-'; })) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

// scheme://authority with nothing after it, e.g. "velmor://app" or "http://127.0.0.1:5173".
bool is_origin(std::string_view text) {
  const auto separator = text.find("://");
  // separator 0 refuses an empty scheme such as "://app"; since '/' and '@' are not authority
  // characters, any path, query or user part makes the origin fail.
  if (separator == std::string_view::npos || separator == 0) return false;
  const auto scheme = text.substr(0, separator);
  const auto authority = text.substr(separator + 3);
  const bool scheme_ok = std::all_of(scheme.begin(), scheme.end(),
                                     [](char c) { return is_alnum(c) || c == '+' || c == '-' || c == '.'; });
  const bool authority_ok =
      !authority.empty() && std::all_of(authority.begin(), authority.end(), [](char c) {
        return is_alnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']' || c == '_';
      });
  return scheme_ok && authority_ok;
}

bool is_public_url(std::string_view text) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (text.starts_with(scheme)) {
      const auto rest = text.substr(scheme.size());
      return !rest.empty() && rest.front() != '/' &&
             std::none_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
    }
  }
  return false;
}

std::optional<long long> parse_positive(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // value <= 0 refuses zero and negatives, so the session lifetime and the auth limit are at least
  // 1; a number past long long is a from_chars error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::filesystem::path default_data_dir(const Environment& environment) {
  // XDG says to ignore a relative XDG_DATA_HOME.
  if (!environment.xdg_data_home.empty() && environment.xdg_data_home.front() == '/') {
    return std::filesystem::path(environment.xdg_data_home) / "velmor";
  }
  // HOME is used as given; with neither variable usable the path stays empty, and parse_options
  // reports that only if no --data-dir sets it.
  if (!environment.home.empty()) return std::filesystem::path(environment.home) / ".local/share/velmor";
  return {};
}

// Gives messages such as --listen: expected HOST:PORT with a port from 0 to 65535, got "x".
OptionsError invalid(std::string_view option, std::string_view expected, std::string_view value) {
  return OptionsError{std::string(option) + ": expected " + std::string(expected) + ", got \"" + std::string(value) +
                      "\""};
}

// Applies one option's value; an error message when the value is not acceptable.
std::optional<OptionsError> apply(Options& options, bool& origins_given, std::string_view name,
                                  const std::string& value) {
  if (name == "--listen") {
    const auto listen = parse_listen(value);
    if (!listen) return invalid(name, "HOST:PORT with a port from 0 to 65535", value);
    options.listen = *listen;
  } else if (name == "--data-dir") {
    if (value.empty()) return invalid(name, "a directory", value);
    options.data_dir = value;
  } else if (name == "--client-dir") {
    if (value.empty()) return invalid(name, "a directory", value);
    options.client_dir = value;
  } else if (name == "--mail-domain") {
    if (!is_domain(value)) return invalid(name, "a domain name such as velmor.test", value);
    options.mail_domain = value;
  } else if (name == "--public-url") {
    if (!is_public_url(value)) return invalid(name, "an http:// or https:// address", value);
    options.public_url = value;
    while (options.public_url.ends_with('/')) options.public_url.pop_back();
  } else if (name == "--captcha-secret-file") {
    if (value.empty()) return invalid(name, "a file", value);
    options.captcha_secret_file = value;
  } else if (name == "--captcha-verify-url") {
    if (!is_public_url(value)) return invalid(name, "an http:// or https:// address", value);
    options.captcha_verify_url = value;
  } else if (name == "--session-lifetime") {
    const auto seconds = parse_positive(value);
    if (!seconds) return invalid(name, "a number of seconds above 0", value);
    options.session_lifetime_seconds = *seconds;
  } else if (name == "--auth-limit") {
    const auto limit = parse_positive(value);
    // The cap keeps the static_cast to int within range.
    if (!limit || *limit > 1000000) return invalid(name, "a number of attempts from 1 to 1000000", value);
    options.auth_limit_per_minute = static_cast<int>(*limit);
  } else {  // --allow-origin
    if (!is_origin(value)) return invalid(name, "an origin such as velmor://app (scheme and host, no path)", value);
    // origins_given lives across calls, so the first --allow-origin clears the default list and
    // later ones append.
    if (!origins_given) options.allowed_origins.clear();
    origins_given = true;
    options.allowed_origins.push_back(value);
  }
  return std::nullopt;
}

// Every option takes a value; --help and -h are the only arguments handled without one.
constexpr std::string_view kValueOptions[] = {
    "--listen",         "--data-dir",           "--client-dir",       "--mail-domain", "--public-url",
    "--allow-origin",   "--captcha-secret-file", "--captcha-verify-url", "--session-lifetime", "--auth-limit"};

}  // namespace

std::string ListenAddress::to_string() const {
  // A colon in the host marks IPv6 and gets the brackets back: host "::1" with port 8080 gives
  // "[::1]:8080".
  const bool ipv6 = host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::variant<Options, ShowHelp, OptionsError> parse_options(const std::vector<std::string>& args,
                                                            const Environment& environment) {
  Options options;
  options.data_dir = default_data_dir(environment);
  // Help is looked for before parsing, so it wins over any invalid argument, and even "--data-dir
  // --help" shows help.
  if (std::any_of(args.begin(), args.end(), [](const auto& arg) { return arg == "--help" || arg == "-h"; })) {
    return ShowHelp{};
  }
  bool origins_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const auto equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) == std::end(kValueOptions)) {
      // A name outside kValueOptions is an unknown option when it starts with '-', otherwise a
      // stray argument.
      return OptionsError{arg.starts_with('-') ? "unknown option " + std::string(name)
                                               : "unexpected argument \"" + std::string(arg) + "\""};
    }
    std::string value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken even if it starts with '-', so "--data-dir --listen" sets the
      // data directory to "--listen".
      value = args[++i];
    } else {
      return OptionsError{std::string(name) + " needs a value"};
    }
    if (auto error = apply(options, origins_given, name, value)) return *error;
  }
  // Checked after the loop so that an explicit --data-dir covers an environment with no usable
  // default.
  if (options.data_dir.empty()) return OptionsError{"--data-dir is needed: neither XDG_DATA_HOME nor HOME is set"};
  return options;
}

std::string usage() {
  return R"(Usage: velmor-server [OPTION...]
The Velmor Mail service: the /v1 API and the web client under /app.

  --listen HOST:PORT     address to listen on (default 127.0.0.1:8080; port 0 picks a free port)
  --data-dir DIR         where the service keeps its data, created if missing
                         (default $XDG_DATA_HOME/velmor, else ~/.local/share/velmor)
  --client-dir DIR       the web client's release build (default client/dist)
  --mail-domain DOMAIN   the domain of the service's addresses (default velmor.test)
  --public-url URL       the address users reach the service at (default http://HOST:PORT)
  --allow-origin ORIGIN  an origin allowed to call the API from a browser; repeatable
                         (default velmor://app, the desktop host)
  --captcha-secret-file FILE
                         check captcha answers at sign-up and alias creation with the
                         secret in FILE (default: none, no captcha is asked for)
  --captcha-verify-url URL
                         the captcha provider's verification address
                         (default https://api.hcaptcha.com/siteverify)
  --session-lifetime SECONDS
                         how long a sign-in lasts (default 2592000, 30 days)
  --auth-limit N         sign-in, sign-up, name check, recovery and two-factor attempts
                         allowed per client address and minute, for each (default 20)
  --help                 show this help
)";
}

}  // namespace velmor::server
