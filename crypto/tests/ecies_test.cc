/*
 * Tests ECIES encryption to a secp256k1 public key and its decryption with the matching private
 * key. Shared vectors fix the ephemeral key and nonce, so the output can be compared exactly. The
 * other tests wrap a random message key and check its size and freshness. They then feed damaged
 * secrets and unusable keys to decrypt_ecies, which must return an error each time. The reader
 * keys come from the all-"abandon" phrase through generate_wallet.
 */
#include "velmor/crypto/ecies.h"

#include <gtest/gtest.h>

#include "test_data.h"
#include "velmor/crypto/encoding.h"
#include "velmor/crypto/wallet.h"

namespace velmor::crypto {
namespace {

using testing::hex_array;
using testing::hex_bytes;

// The same phrase at indices 0 and 1 gives two different key pairs.
constexpr std::string_view kAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

TEST(Ecies, MatchesSharedVectorsWithTheirEphemeralKeysAndNonces) {
  for (const auto& row : testing::vector_rows("ecies")) {
    const std::string text = row["text"], secret = row["secret"];
    const PublicKey recipient = *PublicKey::parse(row["recipientPublicKey"].get<std::string>());
    const auto ephemeral = hex_array<32>(row["ephemeralPrivateKey"].get<std::string>());
    // With the row's ephemeral key and nonce, encryption is deterministic and must reproduce the
    // recorded secret.
    const Result<std::string> made =
        encrypt_ecies(recipient, text, ephemeral, hex_array<16>(row["nonce"].get<std::string>()));
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(*made, secret);

    const Result<std::string> opened = decrypt_ecies(secret, hex_bytes(row["recipientPrivateKey"].get<std::string>()));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(*opened, text);
  }
}

TEST(Ecies, WrapsAMessageKeyFor129Bytes) {
  const KeyPair reader = *generate_wallet(kAbout);
  const std::string message_key = generate_secret_key();
  // The message key is 32 hex characters, and two calls must differ.
  ASSERT_EQ(message_key.size(), 32u);
  EXPECT_TRUE(from_hex(message_key).has_value());
  EXPECT_NE(message_key, generate_secret_key());

  const std::string secret = *encrypt_secret_ecies(message_key, reader.public_key_hex());
  // 258 hex digits is 129 bytes, and a second wrapping of the same key must differ.
  EXPECT_EQ(secret.size(), 258u);
  EXPECT_NE(secret, *encrypt_secret_ecies(message_key, reader.public_key_hex()));
  EXPECT_EQ(*decrypt_ecies(secret, reader.private_key), message_key);
}

TEST(Ecies, FailsCleanlyOnEveryKindOfBadSecret) {
  const KeyPair reader = *generate_wallet(kAbout);
  const KeyPair other = *generate_wallet(kAbout, 1);
  const std::string secret = encrypt_ecies(reader.public_key, "00112233445566778899aabbccddeeff");
  // Byte i occupies hex digits 2i and 2i+1, so this changes byte i's high digit to `digit`, or to
  // '0' if it already was `digit`.
  auto with_byte = [&](std::size_t index, char digit) {
    std::string changed = secret;
    changed[2 * index] = changed[2 * index] == digit ? '0' : digit;
    return changed;
  };
  const struct {
    const char* what;
    std::string secret;
    Bytes private_key;
  } cases[] = {
      {"made for another key", secret, other.private_key},
      {"truncated to the header", secret.substr(0, 2 * 96), reader.private_key},
      {"truncated ciphertext", secret.substr(0, secret.size() - 2), reader.private_key},
      {"changed tag", with_byte(81, 'f'), reader.private_key},
      {"changed nonce", with_byte(65, 'f'), reader.private_key},
      {"changed ciphertext", with_byte(100, 'f'), reader.private_key},
      {"ephemeral key off the curve", with_byte(64, 'f'), reader.private_key},
      {"compressed ephemeral prefix", "02" + secret.substr(2), reader.private_key},
      {"damaged hex", secret.substr(0, 100) + "xy" + secret.substr(102), reader.private_key},
      {"odd-length hex", secret.substr(1), reader.private_key},
      {"0x prefix", "0x" + secret, reader.private_key},
      {"empty", "", reader.private_key},
      {"private key of the wrong length", secret, Bytes(31, 1)},
      {"zero private key", secret, Bytes(32, 0)},
  };
  // Every case must fail rather than return a plaintext.
  for (const auto& c : cases) {
    const Result<std::string> result = decrypt_ecies(c.secret, c.private_key);
    EXPECT_FALSE(result) << c.what << " gave " << (result ? *result : "");
  }
}

TEST(Ecies, RejectsUnusableKeys) {
  // Each of these three calls must fail instead of producing a secret.
  EXPECT_FALSE(encrypt_secret_ecies("text", "0x02" + std::string(64, '0')));
  EXPECT_FALSE(encrypt_secret_ecies("text", "0208ce4dc48abb2d0e1d500ad66f0183a166d3362bc17a4ca88b0660f6b4268b24"));
  const PublicKey recipient = generate_wallet(kAbout)->public_key;
  const std::array<std::uint8_t, 32> zero{};
  EXPECT_FALSE(encrypt_ecies(recipient, "text", zero, Nonce{}));
}

}  // namespace
}  // namespace velmor::crypto
