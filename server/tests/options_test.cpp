/*
 * Checks the command-line parser, which turns arguments plus an environment into one of three
 * results: options, a help request or an error with a message. Defaults come from the environment,
 * each option accepts both "--name value" and "--name=value", and help takes precedence over any
 * other argument, valid or not.
 */
#include "options.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

// Its first field acts as the data home and its second as the home directory, as the fallback test
// shows.
const Environment kEnvironment{"/xdg", "/home/user"};

// Reports a parse error as a test failure and returns default options, so later field checks fail
// instead of the variant access throwing.
Options parse_valid(const std::vector<std::string>& args, const Environment& environment = kEnvironment) {
  const auto parsed = parse_options(args, environment);
  if (const auto* error = std::get_if<OptionsError>(&parsed)) ADD_FAILURE() << error->message;
  return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed) : Options{};
}

TEST(ParseOptionsTest, DefaultsMatchTheEmbeddedSetup) {
  const auto options = parse_valid({});
  EXPECT_EQ(options.listen.to_string(), "127.0.0.1:8080");
  // The data directory is the data home with "velmor" appended.
  EXPECT_EQ(options.data_dir, "/xdg/velmor");
  EXPECT_EQ(options.client_dir, "client/dist");
  EXPECT_EQ(options.mail_domain, "velmor.test");
  EXPECT_EQ(options.public_url, "");
  EXPECT_EQ(options.allowed_origins, std::vector<std::string>{"velmor://app"});
  EXPECT_EQ(options.captcha_secret_file, "");
  EXPECT_EQ(options.session_lifetime_seconds, 30 * 24 * 3600);
  EXPECT_EQ(options.auth_limit_per_minute, 20);
}

TEST(ParseOptionsTest, DataDirectoryFallsBackToHome) {
  // An empty or relative data home is ignored in favour of the home directory's ".local/share";
  // with neither usable, only an explicit --data-dir avoids an error.
  EXPECT_EQ(parse_valid({}, {"", "/home/user"}).data_dir, "/home/user/.local/share/velmor");
  EXPECT_EQ(parse_valid({}, {"relative/xdg", "/home/user"}).data_dir, "/home/user/.local/share/velmor");
  EXPECT_EQ(parse_valid({"--data-dir", "/srv/velmor"}, {"", ""}).data_dir, "/srv/velmor");
  EXPECT_TRUE(std::holds_alternative<OptionsError>(parse_options({}, {"", ""})));
}

TEST(ParseOptionsTest, ReadsEveryOption) {
  // Both option forms are mixed here on purpose; port 0 is accepted.
  const auto options = parse_valid({"--listen=0.0.0.0:0", "--data-dir", "/d", "--client-dir=/c", "--mail-domain",
                                    "mail.example.org", "--public-url", "https://mail.example.org/", "--allow-origin",
                                    "http://localhost:5173", "--allow-origin=velmor://app", "--captcha-secret-file",
                                    "/secret", "--captcha-verify-url", "http://127.0.0.1:9/verify",
                                    "--session-lifetime", "60", "--auth-limit=5"});
  EXPECT_EQ(options.listen.host, "0.0.0.0");
  EXPECT_EQ(options.listen.port, 0);
  EXPECT_EQ(options.data_dir, "/d");
  EXPECT_EQ(options.client_dir, "/c");
  EXPECT_EQ(options.mail_domain, "mail.example.org");
  // The trailing slash of the public URL is dropped.
  EXPECT_EQ(options.public_url, "https://mail.example.org");
  // Repeating --allow-origin collects its values in the order given.
  EXPECT_EQ(options.allowed_origins, (std::vector<std::string>{"http://localhost:5173", "velmor://app"}));
  EXPECT_EQ(options.captcha_secret_file, "/secret");
  EXPECT_EQ(options.captcha_verify_url, "http://127.0.0.1:9/verify");
  EXPECT_EQ(options.session_lifetime_seconds, 60);
  EXPECT_EQ(options.auth_limit_per_minute, 5);
}

TEST(ParseOptionsTest, ListenAcceptsBracketedIpv6) {
  // The brackets are stripped from the host and put back by to_string.
  const auto options = parse_valid({"--listen", "[::1]:9000"});
  EXPECT_EQ(options.listen.host, "::1");
  EXPECT_EQ(options.listen.to_string(), "[::1]:9000");
}

TEST(ParseOptionsTest, HelpWinsOverEverythingElse) {
  // "x" would be an invalid listen address, yet help still wins.
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_options({"--listen", "x", "--help"}, kEnvironment)));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_options({"-h"}, kEnvironment)));
}

TEST(ParseOptionsTest, RejectsInvalidValues) {
  // Ports outside 0 to 65535, unbracketed IPv6, empty values, wildcard or path-bearing origins,
  // zero lifetimes, auth limits outside 0 to 1000000, a missing value and positional arguments are
  // each rejected.
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "127.0.0.1"},
      {"--listen", "127.0.0.1:"},
      {"--listen", ":8080"},
      {"--listen", "127.0.0.1:65536"},
      {"--listen", "127.0.0.1:-1"},
      {"--listen", "127.0.0.1:80x"},
      {"--listen", "::1:8080"},
      {"--data-dir", ""},
      {"--client-dir="},
      {"--mail-domain", ""},
      {"--mail-domain", "bad domain"},
      {"--mail-domain", "-velmor.test"},
      {"--mail-domain", "velmor..test"},
      {"--public-url", "ftp://velmor.test"},
      {"--public-url", "http://"},
      {"--public-url", "velmor.test"},
      {"--allow-origin", "*"},
      {"--allow-origin", "null"},
      {"--allow-origin", "http://velmor.test/"},
      {"--allow-origin", "http://velmor.test/path"},
      {"--captcha-secret-file", ""},
      {"--captcha-verify-url", "siteverify"},
      {"--session-lifetime", "0"},
      {"--session-lifetime", "1h"},
      {"--auth-limit", "-1"},
      {"--auth-limit", "1000001"},
      {"--listen"},
      {"--unknown"},
      {"positional"},
  };
  for (const auto& args : cases) {
    const auto parsed = parse_options(args, kEnvironment);
    EXPECT_TRUE(std::holds_alternative<OptionsError>(parsed)) << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace velmor::server
