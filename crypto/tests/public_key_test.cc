/*
 * Tests PublicKey::parse on the accepted text forms of a curve point: compressed 02/03,
 * uncompressed 04, and raw x‖y, each with a 0x prefix. It checks that every form of one key
 * compares equal, and that wrong lengths, off-curve points and empty input are rejected.
 */
#include "velmor/crypto/public_key.h"

#include <gtest/gtest.h>

#include "test_data.h"

namespace velmor::crypto {
namespace {

TEST(PublicKey, ReadsTheFormsOfTheSharedVectors) {
  for (const auto& row : testing::vector_rows("publicKeyForms")) {
    const std::string input = row["input"];
    const Result<PublicKey> key = PublicKey::parse(input);
    // A null expected value in the vector marks an input that must not parse.
    if (row["uncompressed"].is_null()) {
      EXPECT_FALSE(key) << input;
    } else {
      ASSERT_TRUE(key) << input << ": " << key.error();
      EXPECT_EQ(key->uncompressed_hex(), row["uncompressed"]) << input;
    }
  }
}

TEST(PublicKey, EveryFormGivesTheSameKey) {
  const std::string compressed = "0x020a689d5bcd523c8572bf03fc0c11f0b7d2f6deccdddf80a8bcfa0c8fee6d11b7";
  const PublicKey key = *PublicKey::parse(compressed);
  EXPECT_EQ(key.compressed_hex(), compressed);
  EXPECT_EQ(*PublicKey::parse(key.uncompressed_hex()), key);
  // Dropping "0x04" from the uncompressed text leaves the raw 64-byte x‖y form, which still has to
  // parse to the same key.
  EXPECT_EQ(*PublicKey::parse("0x" + key.uncompressed_hex().substr(4)), key);
}

TEST(PublicKey, RejectsWrongLengthsAndPointsOffTheCurve) {
  const std::string x = "0a689d5bcd523c8572bf03fc0c11f0b7d2f6deccdddf80a8bcfa0c8fee6d11b7";
  const std::string y = "893793645a2ca463b91b8b06c16fc89300be294f73a0cdf22454fe93fbee45cc";
  std::string y_off_curve = y;
  // Changing only the last digit of y leaves it unequal to either y value valid for this x, so the
  // point is off the curve.
  y_off_curve.back() = 'd';
  // The rejected inputs are: x one byte short, one byte too long, off-curve with and without the
  // 04 prefix, an all-zero raw point, an all-0xff x, a bare "0x", and empty text.
  for (const std::string& bad : std::vector<std::string>{
           "0x02" + x.substr(2), "0x02" + x + "00", "0x04" + x + y_off_curve, "0x" + x + y_off_curve,
           "0x" + std::string(64, '0'), "0x02" + std::string(64, 'f'), "0x", ""}) {
    EXPECT_FALSE(PublicKey::parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace velmor::crypto
