/*
 * Tests the hex and base64 helpers. Hex is written in lowercase, read in either case, and refused
 * on odd length, spaces, a 0x prefix or a sign. Base64 decoding follows browsers: padding may be
 * left out and white space is skipped. URL-safe letters, a single leftover character and misplaced
 * '=' are refused.
 */
#include "velmor/crypto/encoding.h"

#include <gtest/gtest.h>

namespace velmor::crypto {
namespace {

TEST(Hex, RoundTripsAndReadsEitherCase) {
  const Bytes bytes = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(to_hex(bytes), "000fa5ff");
  EXPECT_EQ(from_hex("000fa5ff"), bytes);
  EXPECT_EQ(from_hex("000FA5FF"), bytes);
  EXPECT_EQ(from_hex(""), Bytes{});
}

TEST(Hex, RejectsOddLengthAndForeignCharacters) {
  for (const char* bad : {"0", "abc", "0g", "zz", " 00", "00 ", "0x00", "+1"}) {
    EXPECT_FALSE(from_hex(bad).has_value()) << bad;
  }
}

TEST(Base64, DecodesAsBrowsersDo) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"", ""}, {"YQ==", "a"}, {"YQ", "a"}, {"YWI=", "ab"}, {"YWI", "ab"}, {"YWJj", "abc"}, {" YW\nJj\t", "abc"},
  };
  for (const auto& c : cases) {
    const std::optional<Bytes> bytes = from_base64(c.text);
    ASSERT_TRUE(bytes.has_value()) << c.text;
    EXPECT_EQ(to_string(*bytes), c.decoded) << c.text;
  }
}

TEST(Base64, RejectsWhatBrowsersReject) {
  // "Y" and "YWJjZ" leave one character over, too few bits for a byte. "YQ=" has partial padding,
  // and "=YWJ" starts with padding.
  for (const char* bad : {"Y", "YWJjZ", "YQ=", "Y===", "YW-j", "YW_j", "YW*j", "=YWJ"}) {
    EXPECT_FALSE(from_base64(bad).has_value()) << bad;
  }
}

TEST(Base64, EncodesWithPadding) {
  EXPECT_EQ(to_base64(to_bytes("a")), "YQ==");
  EXPECT_EQ(to_base64(to_bytes("abc")), "YWJj");
  const Bytes all = [] {
    Bytes b;
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
  }();
  // Every byte value from 0 to 255 must round-trip.
  EXPECT_EQ(from_base64(to_base64(all)), all);
}

}  // namespace
}  // namespace velmor::crypto
