/*
 * Generates, checks and shares time-based one-time codes. generate_totp_secret hands out random
 * bytes in base32, and match_totp decodes that text and compares the given code with totp_code for
 * three neighbouring steps. totp_uri puts the secret into the otpauth address for a QR code.
 * require_sodium must run before libsodium's random source or comparison is used.
 */
#include "totp.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sodium.h>

#include <cstdio>
#include <stdexcept>

#include "sodium_init.h"

namespace velmor::server {

namespace {

constexpr char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr std::size_t kSecretBytes = 20;

// Folds lower case to upper, so 'c' gives 2 and '7' gives 31, while '=', '1' or any other
// character gives -1.
int base32_value(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}

// Percent-encodes everything but unreserved characters, for the parts of the otpauth address.
std::string uri_component(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  return out;
}

}  // namespace

std::string generate_totp_secret() {
  require_sodium();
  std::vector<std::uint8_t> secret(kSecretBytes);
  randombytes_buf(secret.data(), secret.size());
  return base32_encode(secret);
}

std::string base32_encode(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (const auto byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    // bits never exceeds 12, so the five bits taken always sit in the low part of buffer even
    // after older bits shift out; 20 bytes give exactly 32 characters.
    while (bits >= 5) {
      out.push_back(kBase32Alphabet[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  // Leftover bits are zero-padded on the right and no '=' is added: byte 0xFF gives '7', then
  // 0b11100 = 28 gives '4', so "74".
  if (bits > 0) out.push_back(kBase32Alphabet[(buffer << (5 - bits)) & 31]);
  return out;
}

std::optional<std::vector<std::uint8_t>> base32_decode(std::string_view text) {
  while (text.ends_with('=')) text.remove_suffix(1);
  std::vector<std::uint8_t> out;
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const int value = base32_value(c);
    if (value < 0) return std::nullopt;
    buffer = (buffer << 5) | static_cast<unsigned>(value);
    bits += 5;
    // Fewer than eight bits left at the end are dropped, so "74" decodes back to the single byte
    // 0xFF.
    if (bits >= 8) {
      out.push_back(static_cast<std::uint8_t>(buffer >> (bits - 8)));
      bits -= 8;
    }
  }
  return out;
}

std::string totp_code(const std::vector<std::uint8_t>& secret, std::int64_t step) {
  unsigned char counter[8];
  for (int i = 7; i >= 0; --i) {
    counter[i] = static_cast<unsigned char>(step & 0xff);
    step >>= 8;
  }
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int mac_size = 0;
  // At least 20 bytes are required because offset can be 15, and mac[offset + 3] then reads
  // mac[18].
  if (HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()), counter, sizeof counter, mac, &mac_size) ==
          nullptr ||
      mac_size < 20) {
    throw std::runtime_error("HMAC-SHA1 failed");
  }
  const int offset = mac[mac_size - 1] & 0x0f;
  const std::uint32_t binary = (static_cast<std::uint32_t>(mac[offset] & 0x7f) << 24) |
                               (static_cast<std::uint32_t>(mac[offset + 1]) << 16) |
                               (static_cast<std::uint32_t>(mac[offset + 2]) << 8) | mac[offset + 3];
  char code[7];
  // Leading zeros are kept: a remainder of 42 gives "000042", and code has room for six digits and
  // the terminator.
  std::snprintf(code, sizeof code, "%06u", binary % 1000000);
  return code;
}

std::optional<std::int64_t> match_totp(std::string_view base32_secret, std::string_view code, std::int64_t unix_time) {
  if (code.size() != 6) return std::nullopt;
  for (const char c : code) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const auto secret = base32_decode(base32_secret);
  if (!secret || secret->empty()) return std::nullopt;
  require_sodium();
  const std::int64_t now_step = unix_time / kTotpStepSeconds;
  std::optional<std::int64_t> matched;
  // All three steps are compared with no early exit, so the work does not depend on which one
  // matches, and the latest match wins. unix_time 95 gives now_step 3 and tries steps 2 to 4.
  for (std::int64_t step = now_step - 1; step <= now_step + 1; ++step) {
    const auto expected = totp_code(*secret, step);
    if (sodium_memcmp(expected.data(), code.data(), 6) == 0) matched = step;
  }
  return matched;
}

std::string totp_uri(std::string_view issuer, std::string_view account, std::string_view base32_secret) {
  return "otpauth://totp/" + uri_component(issuer) + ":" + uri_component(account) +
         "?secret=" + std::string(base32_secret) + "&issuer=" + uri_component(issuer) +
         "&algorithm=SHA1&digits=6&period=30";
}

}  // namespace velmor::server
