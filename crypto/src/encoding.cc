/*
 * Converts between bytes and hex, Base64 and plain strings. Hex output is lowercase, and hex input
 * accepts either case with no prefix. Base64 output is padded standard-alphabet text from OpenSSL;
 * Base64 input is stripped of white space and re-padded before OpenSSL decodes it. The decoders
 * return nullopt instead of throwing.
 */
#include "velmor/crypto/encoding.h"

#include <openssl/evp.h>

namespace velmor::crypto {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_base64_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

std::string to_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

std::optional<Bytes> from_hex(std::string_view hex) {
  // Odd lengths fail, as does any non-hex character, including a leading "0x"; an empty string
  // gives no bytes.
  if (hex.size() % 2 != 0) return std::nullopt;
  Bytes bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = hex_value(hex[2 * i]);
    const int low = hex_value(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

std::string to_base64(std::span<const std::uint8_t> bytes) {
  // Four characters for each started group of three bytes: 5 bytes give 8 characters, the last of
  // them "=".
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<Bytes> from_base64(std::string_view text) {
  std::string compact;
  for (const char c : text) {
    if (!is_base64_space(c)) compact.push_back(c);
  }
  // Padding is optional, as in browsers' atob; OpenSSL wants whole quartets.
  std::size_t padding = 0;
  while (!compact.empty() && compact.back() == '=' && padding < 2) {
    compact.pop_back();
    ++padding;
  }
  // A single leftover character cannot encode a byte, and padding that is written must complete a
  // quartet: "QQ==" passes and "QQ=" fails.
  if (compact.size() % 4 == 1 || (padding > 0 && (compact.size() + padding) % 4 != 0)) return std::nullopt;
  for (const char c : compact) {
    const bool in_alphabet =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!in_alphabet) return std::nullopt;
  }
  // Restores the padding for OpenSSL: "QQ" gets "==", EVP_DecodeBlock returns 3 bytes with the
  // padding decoded as zeros, and the resize below cuts the 2 extra bytes, leaving 1.
  const std::size_t missing = (4 - compact.size() % 4) % 4;
  compact.append(missing, '=');

  Bytes bytes(compact.size() / 4 * 3);
  if (EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                      static_cast<int>(compact.size())) < 0) {
    return std::nullopt;
  }
  bytes.resize(bytes.size() - missing);
  return bytes;
}

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string to_string(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace velmor::crypto
