/*
 * Table tests for parse_options with a fixed default start address. Accepted argument lists must
 * yield the expected start address and help and version flags. Each refused list must yield an
 * error: a missing or empty value, a near-miss option name, a stray argument, a relative address,
 * a refused scheme, a foreign host on the velmor scheme, or an http address with no host.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmor::host {
namespace {

// The default differs from every accepted override, so a case that wrongly kept the default fails.
constexpr std::string_view kDefault = "http://127.0.0.1:8080/app";

// The vector converts to the span parameter and outlives the call, so the views stay valid while
// parsing.
Result<Options> parse(std::vector<std::string_view> args) { return parse_options(args, kDefault); }

TEST(ParseOptions, ReadsTheStartAddressAndFlags) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view start_url;
    bool help;
    bool version;
  } cases[] = {
      {{}, kDefault, false, false},
      {{"--start-url", "https://mail.example/app"}, "https://mail.example/app", false, false},
      {{"--start-url=http://127.0.0.1:3000/app"}, "http://127.0.0.1:3000/app", false, false},
      {{"--start-url", "velmor://app/"}, "velmor://app/", false, false},
      {{"--start-url", "velmor://app/mailbox/inbox"}, "velmor://app/mailbox/inbox", false, false},
      {{"--help"}, kDefault, true, false},
      {{"-h"}, kDefault, true, false},
      {{"--version"}, kDefault, false, true},
  };
  // ASSERT stops at the first refused list, since reading the options of a failed Result would
  // break the precondition of value().
  for (const auto& c : cases) {
    const auto options = parse(c.args);
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options->start_url, c.start_url);
    EXPECT_EQ(options->show_help, c.help);
    EXPECT_EQ(options->show_version, c.version);
  }
}

TEST(ParseOptions, RefusesBadArgumentsAndStartAddresses) {
  const std::vector<std::string_view> refused[] = {
      {"--start-url"},
      {"--start-url="},
      {"--start-urlx=https://mail.example/"},
      {"--bogus"},
      {"https://mail.example/app"},
      {"--start-url", "/relative/app"},
      {"--start-url", "not an address"},
      {"--start-url", "ftp://mail.example/app"},
      {"--start-url", "file:///tmp/index.html"},
      {"--start-url", "javascript:alert(1)"},
      {"--start-url", "velmor://elsewhere/"},
      {"--start-url", "https:///no-host"},
  };
  for (const auto& args : refused) {
    // The failure message names the last argument, usually the offending one, or nothing for an
    // empty list.
    EXPECT_FALSE(parse(args)) << (args.empty() ? "" : args.back());
  }
}

}  // namespace
}  // namespace velmor::host
