/*
 * Tests personal-message signing, verification and public-key recovery. It uses published EIP-191
 * vectors, shared vectors of wallet-signed texts, and the 0x-prefixed 65-byte r‖s‖v form. A table
 * of single alterations must each fail verification. high_s_twin builds the mirror signature with
 * s replaced by n - s, which verification has to refuse.
 */
#include "velmor/crypto/signature.h"

#include <gtest/gtest.h>

#include "test_data.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

using testing::shared_vectors;
using testing::vector_rows;

constexpr std::string_view kAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

TEST(Signature, ReproducesPublishedPersonalMessageSignatures) {
  for (const auto& row : shared_vectors("eip191.json")) {
    const Result<KeyPair> key_pair =
        KeyPair::from_private_key(testing::hex_bytes(row["privateKey"].get<std::string>()));
    ASSERT_TRUE(key_pair);
    const std::string message = row["message"], signature = row["signature"];
    EXPECT_EQ(sign_message(*key_pair, message), signature) << message;
    // Recovery must yield the very key that signed the message.
    EXPECT_EQ(*recover_public_key(message, signature), key_pair->public_key) << message;
  }
}

TEST(Signature, MatchesSharedVectorsOfTheSignedTexts) {
  for (const auto& row : vector_rows("signatures")) {
    const KeyPair key_pair = *generate_wallet(row["phrase"].get<std::string>());
    const std::string text = row["text"], signature = row["signature"];
    EXPECT_EQ(sign_message(key_pair, text), signature) << text;
    EXPECT_TRUE(verify_signature(key_pair.public_key_hex(), text, signature)) << text;
  }
}

TEST(Signature, HasTheAccountForm) {
  const KeyPair key_pair = *generate_wallet(kAbout);
  const std::string signature = sign_message(key_pair, key_pair.public_key_hex());
  // 132 = 2 for "0x" + 130 hex digits, which is 65 bytes: 32 of r, 32 of s and one v byte.
  ASSERT_EQ(signature.size(), 132u);
  EXPECT_TRUE(signature.starts_with("0x"));
  // v is written as 27 or 28, hex 1b or 1c.
  EXPECT_TRUE(signature.ends_with("1b") || signature.ends_with("1c"));
  // The uncompressed form of the same key must also verify.
  EXPECT_TRUE(verify_signature(key_pair.public_key.uncompressed_hex(), key_pair.public_key_hex(), signature));
}

// n - s and the other v: the same signature with a high s, which the signer never writes.
std::string high_s_twin(const std::string& signature) {
  // The order n, from which s is subtracted bytewise.
  const Bytes order = testing::hex_bytes("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
  // s is bytes 32 to 63 and v is byte 64.
  Bytes bytes = testing::hex_bytes(signature);
  int borrow = 0;
  // Subtracts from the least significant byte up with a borrow. For example, 0x41 - 0x50 = -15 is
  // stored as 241, with a borrow of 1 carried into the next byte.
  for (int i = 31; i >= 0; --i) {
    const int difference = order[i] - bytes[32 + i] - borrow;
    bytes[32 + i] = static_cast<std::uint8_t>((difference + 256) % 256);
    borrow = difference < 0 ? 1 : 0;
  }
  // Negating s flips the recovery parity, so v is swapped to keep the twin a valid recoverable
  // signature.
  bytes[64] = bytes[64] == 27 ? 28 : 27;
  return "0x" + to_hex(bytes);
}

TEST(Signature, VerificationRejectsEveryMismatch) {
  const KeyPair signer = *generate_wallet(kAbout);
  // The same phrase at index 1 gives a different key.
  const KeyPair other = *generate_wallet(kAbout, 1);
  const std::string text = "alice0123456789abcdef";
  const std::string signature = sign_message(signer, text);
  std::string flipped = signature;
  // Position 10 is a hex digit of r, just after "0x". Swapping a and b always changes it.
  flipped[10] = flipped[10] == 'a' ? 'b' : 'a';

  const struct {
    const char* what;
    std::string public_key;
    std::string text;
    std::string signature;
  } cases[] = {
      {"another key", other.public_key_hex(), text, signature},
      {"another text", signer.public_key_hex(), text + ".", signature},
      {"changed r", signer.public_key_hex(), text, flipped},
      {"other v", signer.public_key_hex(), text, signature.substr(0, 130) + (signature.ends_with("1b") ? "1c" : "1b")},
      {"v out of range", signer.public_key_hex(), text, signature.substr(0, 130) + "1d"},
      {"high s", signer.public_key_hex(), text, high_s_twin(signature)},
      {"truncated", signer.public_key_hex(), text, signature.substr(0, 130)},
      {"no 0x", signer.public_key_hex(), text, signature.substr(2) + "00"},
      {"not hex", signer.public_key_hex(), text, "0x" + std::string(130, 'z')},
      {"zero r and s", signer.public_key_hex(), text, "0x" + std::string(128, '0') + "1b"},
      {"malformed public key", "0x02", text, signature},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(verify_signature(c.public_key, c.text, c.signature)) << c.what;
  }
  // The unaltered signature must pass, so the failures above come from the alterations and not
  // from a broken setup.
  EXPECT_TRUE(verify_signature(signer.public_key_hex(), text, signature));
}

TEST(Signature, RecoversTheSignersCompressedKey) {
  const KeyPair signer = *generate_wallet(kAbout, 718035200);
  const Result<PublicKey> recovered = recover_public_key("text", sign_message(signer, "text"));
  ASSERT_TRUE(recovered);
  // Comparing with public_key_hex shows that it is the compressed form.
  EXPECT_EQ(recovered->compressed_hex(), signer.public_key_hex());
  // "0x1234" is far shorter than 65 bytes, so recovery fails.
  EXPECT_FALSE(recover_public_key("text", "0x1234"));
}

}  // namespace
}  // namespace velmor::crypto
