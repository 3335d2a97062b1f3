/*
 * Decrypts a message in three steps. It unlocks the wallet's key pair from the password, encrypted
 * phrase and salt. It then uses the private key to open the ECIES-encrypted secret, which yields a
 * message key. Finally it uses that key for AES-256-CBC on the body, and the message key is wiped
 * once the body is decrypted.
 */
#include "velmor/crypto/message.h"

#include "velmor/crypto/aes_text.h"
#include "velmor/crypto/bytes.h"
#include "velmor/crypto/ecies.h"
#include "velmor/crypto/wallet.h"

namespace velmor::crypto {

Result<std::string> decrypt_message(std::string_view encrypted_body, std::string_view password,
                                    std::string_view encrypted_phrase, std::string_view secret, std::string_view salt) {
  const Result<KeyPair> key_pair = get_wallet(password, encrypted_phrase, salt);
  // Only the error text is carried over, since the Result types differ.
  if (!key_pair) return Error{key_pair.error()};
  Result<std::string> message_key = decrypt_ecies(secret, key_pair->private_key);
  if (!message_key) return message_key;
  Result<std::string> body = decrypt_aes256_cbc(encrypted_body, *message_key);
  wipe(*message_key);
  return body;
}

}  // namespace velmor::crypto
