/*
 * Tests decrypt_message, which opens a message body from the reader's password, the
 * password-encrypted phrase and the ECIES-wrapped message key. send() plays the sending client: it
 * encrypts the HTML under a fresh key and wraps that key once for each party. One test opens the
 * message as both sender and recipient. The other breaks one input per case and expects failure.
 */
#include "velmor/crypto/message.h"

#include <gtest/gtest.h>

#include "velmor/crypto/aes_text.h"
#include "velmor/crypto/ecies.h"
#include "velmor/crypto/wallet.h"

namespace velmor::crypto {
namespace {

constexpr std::string_view kAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
constexpr std::string_view kLegal = "legal winner thank year wave sausage worth useful legal winner thank yellow";

// A message sent by one account to another, as the sender's client builds it.
struct SentMessage {
  std::string body;
  std::string sender_secret;
  std::string recipient_secret;
};

// The sender's key is wrapped using the compressed hex form and the recipient's using the
// uncompressed form, so both public-key forms reach encrypt_secret_ecies.
SentMessage send(std::string_view html, const KeyPair& sender, const KeyPair& recipient) {
  const std::string message_key = generate_secret_key();
  return {encrypt_aes256_cbc(html, message_key), *encrypt_secret_ecies(message_key, sender.public_key_hex()),
          *encrypt_secret_ecies(message_key, recipient.public_key.uncompressed_hex())};
}

TEST(DecryptMessage, OpensTheBodyForSenderAndRecipient) {
  const std::string sender_phrase = *encrypt_phrase(kAbout, "sender password");
  const std::string recipient_phrase = *encrypt_phrase(kLegal, "recipient password");
  // The empty string checks that an empty body survives padding and decryption.
  for (const char* html : {"<p>Hello, Grüße 🌍</p>", ""}) {
    const SentMessage sent = send(html, *generate_wallet(kAbout), *generate_wallet(kLegal));
    // Each party gets its own wrapping of the same message key, so the two secrets must differ.
    EXPECT_NE(sent.sender_secret, sent.recipient_secret);
    EXPECT_EQ(*decrypt_message(sent.body, "sender password", sender_phrase, sent.sender_secret), html);
    EXPECT_EQ(*decrypt_message(sent.body, "recipient password", recipient_phrase, sent.recipient_secret), html);
  }
}

TEST(DecryptMessage, FailsAtEachStep) {
  // The stored phrase and the sender's wallet both come from kAbout, so only the sender secret
  // matches it.
  const std::string stored_phrase = *encrypt_phrase(kAbout, "password");
  const SentMessage sent = send("<p>body</p>", *generate_wallet(kAbout), *generate_wallet(kLegal));
  const struct {
    const char* what;
    std::string body;
    std::string password;
    std::string secret;
  } cases[] = {
      {"wrong password", sent.body, "Password", sent.sender_secret},
      {"secret made for another key", sent.body, "password", sent.recipient_secret},
      {"truncated secret", sent.body, "password", sent.sender_secret.substr(0, 200)},
      {"damaged body", sent.body.substr(0, sent.body.size() - 32), "password", sent.sender_secret},
      {"body under another key", encrypt_aes256_cbc("<p>body</p>", generate_secret_key()), "password",
       sent.sender_secret},
  };
  // Each case changes one input from the working set: password, secret or body. The failure is
  // therefore attributable to that step.
  for (const auto& c : cases) {
    const Result<std::string> result = decrypt_message(c.body, c.password, stored_phrase, c.secret);
    // On an unexpected success, the decrypted text is printed to help diagnose the failure.
    EXPECT_FALSE(result) << c.what << " gave " << (result ? *result : "");
  }
}

}  // namespace
}  // namespace velmor::crypto
