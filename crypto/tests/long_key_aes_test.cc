/*
 * Tests the AES block cipher that accepts keys longer than 32 bytes, and the CBC helper built on
 * it. It checks three things: standard key lengths give standard AES results, keys of 33 to 400
 * bytes match a stored reference file, and decryption undoes encryption for every key length.
 * sequence_key builds the predictable keys that the fixed expectations depend on.
 */
#include "long_key_aes.h"

#include <gtest/gtest.h>

#include <random>

#include "aes_cbc.h"
#include "test_data.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

using testing::hex_array;
using testing::hex_bytes;

// Each byte is (step * j + start) mod 256, so the key is fixed by its three arguments. For
// example, sequence_key(4, 31, 4) gives 04 23 42 61, and the byte for j = 9 at step 31 is 283 mod
// 256 = 27.
Bytes sequence_key(std::size_t length, std::size_t step, std::size_t start) {
  Bytes key(length);
  for (std::size_t j = 0; j < length; ++j) key[j] = static_cast<std::uint8_t>((step * j + start) % 256);
  return key;
}

TEST(LongKeyAes, IsStandardAesForStandardKeyLengths) {
  // FIPS-197, appendix C: the same plaintext under the keys 00 01 02 ... of each length.
  const struct {
    std::size_t key_length;
    const char* ciphertext;
  } cases[] = {
      {16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {32, "8ea2b7ca516745bfeafc49904b496089"},
  };
  // Each case encrypts and then decrypts the same block in place, so a failed decryption shows
  // which key length broke.
  for (const auto& c : cases) {
    const LongKeyAes cipher(sequence_key(c.key_length, 1, 0));
    LongKeyAes::Block block = hex_array<16>("00112233445566778899aabbccddeeff");
    cipher.encrypt_block(block);
    EXPECT_EQ(to_hex(block), c.ciphertext) << c.key_length;
    cipher.decrypt_block(block);
    EXPECT_EQ(to_hex(block), "00112233445566778899aabbccddeeff") << c.key_length;
  }
}

// The stored ciphertexts were made with keys from sequence_key(length, 31, length), so changing
// that call invalidates every row.
TEST(LongKeyAes, MatchesTheReferenceForEveryKeyLengthFrom33To400) {
  // Made with crypto-js (make_long_key_aes.cjs), whose AES the other clients use for long keys.
  const nlohmann::json reference = testing::own_test_data("long_key_aes.json");
  const Iv iv = hex_array<16>(reference["iv"].get<std::string>());
  const std::string text = reference["text"];
  // Lengths 33 through 400 inclusive make 400 - 33 + 1 = 368 rows. A shorter file would silently
  // test fewer lengths, so the count is asserted first.
  ASSERT_EQ(reference["cases"].size(), 368u);
  for (const auto& row : reference["cases"]) {
    const std::size_t length = row["keyLength"];
    const Bytes key = sequence_key(length, 31, length);
    const Bytes expected = hex_bytes(row["ciphertext"].get<std::string>());
    EXPECT_EQ(aes_cbc_encrypt(key, iv, to_bytes(text)), expected) << "key of " << length << " bytes";
    const Result<Bytes> decrypted = aes_cbc_decrypt(key, iv, expected);
    // ASSERT stops this test before dereferencing a failed Result on the next line.
    ASSERT_TRUE(decrypted) << "key of " << length << " bytes: " << decrypted.error();
    EXPECT_EQ(to_string(*decrypted), text) << "key of " << length << " bytes";
  }
}

TEST(LongKeyAes, DecryptionInvertsEncryptionForEveryKeyLength) {
  // A fixed seed of 7 makes the keys and blocks the same on every run, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  for (std::size_t length = 16; length <= 400; ++length) {
    Bytes key(length);
    for (auto& b : key) b = static_cast<std::uint8_t>(random());
    const LongKeyAes cipher(key);
    LongKeyAes::Block plain;
    for (auto& b : plain) b = static_cast<std::uint8_t>(random());
    LongKeyAes::Block block = plain;
    cipher.encrypt_block(block);
    // Catches an encrypt_block that leaves the block unchanged, which the round trip alone would
    // pass.
    EXPECT_NE(block, plain) << length;
    cipher.decrypt_block(block);
    EXPECT_EQ(block, plain) << length;
  }
}

TEST(AesCbc, Uses32ByteKeysAsAes256AndRejectsShorterKeys) {
  // With an all-zero IV, XOR-ing it into the first plaintext block leaves that block unchanged,
  // which makes the hand-built first CBC block easy to check.
  const Iv iv{};
  const Bytes text = to_bytes("a text of some length, two blocks");
  const Bytes key = sequence_key(32, 1, 0);
  // OpenSSL's AES-256 and the generalised schedule agree at 32 bytes.
  const LongKeyAes cipher(key);
  LongKeyAes::Block first;
  // CBC's first ciphertext block is E(P1 xor IV). This needs the text to be at least 16 bytes
  // long, and this one is 33.
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = text[i] ^ iv[i];
  cipher.encrypt_block(first);
  const Bytes ciphertext = aes_cbc_encrypt(key, iv, text);
  // Only the first 16 bytes are compared, since later blocks chain on earlier ciphertext.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), ciphertext.begin()));
  // A 31-byte key is one byte under the 32 that aes_cbc_encrypt accepts.
  EXPECT_THROW(aes_cbc_encrypt(sequence_key(31, 1, 0), iv, text), std::invalid_argument);
}

}  // namespace
}  // namespace velmor::crypto
