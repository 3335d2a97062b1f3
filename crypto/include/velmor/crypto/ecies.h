#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "velmor/crypto/public_key.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// Message keys and their wrapping for each reader.
//
// A wrapped key ("secret") is ECIES over secp256k1, as lowercase hex without "0x":
//   ephemeral public key, uncompressed (65) | AES-GCM nonce (16) | tag (16) | ciphertext.
// The AES-256-GCM key is HKDF-SHA256 (no salt, no info) over the ephemeral public key followed
// by the uncompressed ECDH point, both 65 bytes.

// 16 random bytes as 32 lowercase hex digits. The AES key is that text's 32 ASCII bytes.
std::string generate_secret_key();

using Nonce = std::array<std::uint8_t, 16>;

// Wraps text for a recipient, with a fresh ephemeral key and nonce. Throws std::runtime_error
// only if OpenSSL or the system's random source fails.
std::string encrypt_ecies(const PublicKey& recipient, std::string_view text);

// With the ephemeral private key and nonce given, for fixed vectors. Fails when the ephemeral
// key is not a valid secp256k1 scalar.
Result<std::string> encrypt_ecies(const PublicKey& recipient, std::string_view text,
                                  std::span<const std::uint8_t, 32> ephemeral_private_key, const Nonce& nonce);

// Wraps text for a public key in any form PublicKey::parse accepts; fails if it accepts none.
Result<std::string> encrypt_secret_ecies(std::string_view text, std::string_view public_key);

// Unwraps with the recipient's 32-byte private key. Fails on damaged hex, a truncated secret, an
// ephemeral key off the curve, a tag that does not match (including a secret made for another
// key) and a plaintext that is not UTF-8.
Result<std::string> decrypt_ecies(std::string_view secret, std::span<const std::uint8_t> private_key);

}  // namespace velmor::crypto
