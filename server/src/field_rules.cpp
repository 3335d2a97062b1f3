/*
 * Pure format checks on text that clients send, with no shared state: lowercase hex digests,
 * colon-separated hex phrases, public keys normalised by the crypto library, and a UTF-8 walk that
 * counts code points while refusing control characters.
 */
#include "field_rules.h"

#include <velmor/crypto/public_key.h>

namespace velmor::server {

namespace {

// Empty text passes, so callers pair this with a length check; uppercase digits fail.
bool is_lower_hex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

constexpr std::size_t kMaxEncryptedPhrase = 4096;

}  // namespace

bool is_password_digest(std::string_view text) { return text.size() == 64 && is_lower_hex(text); }

bool is_encrypted_phrase(std::string_view text) {
  // The size test runs first so text[32] is never read past the end; exactly 33 characters leaves
  // an empty cipher, which is refused below.
  if (text.size() > kMaxEncryptedPhrase || text.size() < 33 || text[32] != ':') return false;
  const auto cipher = text.substr(33);
  return is_lower_hex(text.substr(0, 32)) && !cipher.empty() && cipher.size() % 32 == 0 && is_lower_hex(cipher);
}

std::optional<std::string> compressed_public_key(std::string_view text) {
  auto key = crypto::PublicKey::parse(text);
  if (!key) return std::nullopt;
  return key->compressed_hex();
}

std::optional<std::size_t> visible_text_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7f) return std::nullopt;
      length = 1;
    } else if ((lead & 0xe0) == 0xc0 && lead >= 0xc2) {
      length = 2;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
    } else if ((lead & 0xf8) == 0xf0 && lead <= 0xf4) {
      length = 4;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text fails.
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t j = 1; j < length; ++j) {
      if ((static_cast<unsigned char>(text[i + j]) & 0xc0) != 0x80) return std::nullopt;
    }
    i += length;
    ++count;
  }
  return count;
}

}  // namespace velmor::server
