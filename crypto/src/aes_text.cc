/*
 * Turns text into "IV hex:ciphertext hex" strings and back, using AES-CBC over the text's UTF-8
 * bytes and a random 16-byte IV unless the caller gives one. Two ways of making the key share the
 * same encrypt and decrypt steps: a key string is cut to its first 32 characters, and a password
 * is padded with spaces up to 32 characters. Either key can come out longer than 32 bytes, and
 * aes_cbc_encrypt then takes its long-key path.
 */
#include "velmor/crypto/aes_text.h"

#include <algorithm>
#include <stdexcept>

#include "aes_cbc.h"
#include "random.h"
#include "utf8.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

constexpr std::size_t kKeyCharacters = 32;

// Characters are counted by utf16_length, not in bytes, and the prefix keeps its UTF-8 bytes, so a
// key string with multi-byte characters gives a key longer than 32 bytes.
Bytes key_from_key_string(std::string_view key_string) {
  if (utf16_length(key_string) < kKeyCharacters) {
    throw std::invalid_argument("key string shorter than 32 characters");
  }
  return to_bytes(utf16_prefix(key_string, kKeyCharacters));
}

// Pads to 32 characters as utf16_length counts them and keeps a longer password whole: "secret"
// becomes its 6 bytes plus 26 spaces, an empty password 32 spaces, and a 40-character ASCII
// password a 40-byte key.
Bytes key_from_password(std::string_view password) {
  Bytes key = to_bytes(password);
  const std::size_t length = utf16_length(password);
  if (length < kKeyCharacters) key.insert(key.end(), kKeyCharacters - length, ' ');
  return key;
}

Iv fresh_iv() {
  const Bytes random = random_bytes(Iv{}.size());
  Iv iv{};
  std::copy(random.begin(), random.end(), iv.begin());
  return iv;
}

std::string encrypt_text(std::string_view text, const Bytes& key, const Iv& iv) {
  const Bytes ciphertext = aes_cbc_encrypt(key, iv, to_bytes(text));
  return to_hex(iv) + ":" + to_hex(ciphertext);
}

Result<std::string> decrypt_text(std::string_view data, const Bytes& key) {
  // Only the first colon splits the string; a second colon lands in the ciphertext part and fails
  // the hex check.
  const std::size_t colon = data.find(':');
  if (colon == std::string_view::npos) return Error{"encrypted text has no colon"};
  const std::optional<Bytes> iv_bytes = from_hex(data.substr(0, colon));
  const std::optional<Bytes> ciphertext = from_hex(data.substr(colon + 1));
  if (!iv_bytes || !ciphertext) return Error{"encrypted text is not hex"};
  Iv iv;
  if (iv_bytes->size() != iv.size()) return Error{"IV is not 16 bytes"};
  std::copy(iv_bytes->begin(), iv_bytes->end(), iv.begin());

  Result<Bytes> plaintext = aes_cbc_decrypt(key, iv, *ciphertext);
  if (!plaintext) return Error{plaintext.error()};
  // A wrong key can still leave padding that passes, so the UTF-8 check is a second filter before
  // the bytes are returned as text.
  if (!is_valid_utf8(*plaintext)) return Error{"decrypted text is not UTF-8: wrong key or damaged ciphertext"};
  return to_string(*plaintext);
}

}  // namespace

std::string encrypt_aes256_cbc(std::string_view text, std::string_view key_string) {
  return encrypt_aes256_cbc(text, key_string, fresh_iv());
}

std::string encrypt_aes256_cbc(std::string_view text, std::string_view key_string, const Iv& iv) {
  return encrypt_text(text, key_from_key_string(key_string), iv);
}

Result<std::string> decrypt_aes256_cbc(std::string_view data, std::string_view key_string) {
  // Checked here so that a short key string gives an Error on decryption, where
  // key_from_key_string would throw.
  if (utf16_length(key_string) < kKeyCharacters) return Error{"key string shorter than 32 characters"};
  return decrypt_text(data, key_from_key_string(key_string));
}

std::string encrypt_aes256p(std::string_view text, std::string_view password) {
  return encrypt_aes256p(text, password, fresh_iv());
}

std::string encrypt_aes256p(std::string_view text, std::string_view password, const Iv& iv) {
  return encrypt_text(text, key_from_password(password), iv);
}

Result<std::string> decrypt_aes256p(std::string_view data, std::string_view password) {
  return decrypt_text(data, key_from_password(password));
}

}  // namespace velmor::crypto
