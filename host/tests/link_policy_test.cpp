/*
 * Table tests for checked_open_address. Absolute http and https addresses with a host, and mailto
 * and tel with something after the colon, are passed through unchanged whatever the scheme's
 * letter case. Everything else in the refused table must fail, including addresses with spaces,
 * control bytes, bad escapes or no host. A refusal's message names the scheme in quotes but never
 * echoes the rest of the address.
 */
#include "link_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor::host {
namespace {

TEST(CheckedOpenAddress, AcceptsAbsoluteAddressesOnTheFourSchemes) {
  for (const std::string_view address : {
           "https://example.com/",
           "http://example.com",
           "https://user@example.com:8443/path/to?query=1#fragment",
           "HTTPS://Example.COM/Mixed",
           "http://127.0.0.1:8080/app",
           "https://[::1]/",
           "mailto:someone@velmor.test",
           "mailto:someone@velmor.test?subject=Hello%20there",
           "tel:+15550100",
           "TEL:+15550100",
       }) {
    const auto checked = checked_open_address(address);
    ASSERT_TRUE(checked) << address << ": " << checked.error().message;
    // The address comes back exactly as given, so mixed-case schemes and hosts are not rewritten.
    EXPECT_EQ(*checked, address);
  }
}

TEST(CheckedOpenAddress, RefusesEverythingElse) {
  // The last entry needs its explicit length of 26, 20 bytes before the NUL plus 6 from it on, or
  // the literal would stop at the NUL and become a valid address.
  const std::string refused[] = {
      "",
      "/relative/path",
      "relative/path",
      "//example.com/scheme-relative",
      "javascript:alert(1)",
      "JavaScript:alert(1)",
      "file:///etc/passwd",
      "ftp://files.example/file",
      "data:text/html,<b>hi</b>",
      "blob:https://example.com/1234",
      "about:blank",
      "velmor://app/index.html",
      "sms:+15550100",
      "http://",
      "https:///path-without-host",
      "http:example.com",
      "mailto:",
      "tel:",
      "https://exa mple.com/",
      " https://example.com/",
      "https://example.com/\n",
      "https://example.com/%zz",
      std::string("https://example.com/\0.evil", 26),
  };
  for (const auto& address : refused) EXPECT_FALSE(checked_open_address(address)) << address;
}

TEST(CheckedOpenAddress, NamesTheSchemeButNotTheAddressWhenRefusing) {
  // The path part stands for something that must not end up in a log or on the page through the
  // error message.
  const auto checked = checked_open_address("ftp://files.example/secret-token");
  ASSERT_FALSE(checked);
  EXPECT_NE(checked.error().message.find("\"ftp\""), std::string::npos) << checked.error().message;
  EXPECT_EQ(checked.error().message.find("secret-token"), std::string::npos) << checked.error().message;
}

}  // namespace
}  // namespace velmor::host
