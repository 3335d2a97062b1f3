#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "velmor/crypto/bytes.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// BIP-32 hierarchical keys on secp256k1, private derivation only.

inline constexpr std::uint32_t kHardened = 0x80000000;

// Made by master_key and derive_child, whose private key is always a valid secp256k1 scalar.
struct ExtendedKey {
  Bytes private_key;  // 32 bytes
  std::array<std::uint8_t, 32> chain_code{};
  std::uint8_t depth = 0;
  std::array<std::uint8_t, 4> parent_fingerprint{};
  std::uint32_t child_number = 0;
};

// The master key of a seed (16 to 64 bytes). Fails for the vanishingly rare seed that gives no
// valid key.
Result<ExtendedKey> master_key(std::span<const std::uint8_t> seed);

// Child `index`; indexes from kHardened on are hardened. Fails when the step gives no valid key
// (the caller may then move to the next index, as BIP-32 says) or at depth 255.
Result<ExtendedKey> derive_child(const ExtendedKey& parent, std::uint32_t index);

// A path such as "m/44'/60'/0'/0/0"; a hardened step ends in ', h or H.
Result<ExtendedKey> derive_path(const ExtendedKey& master, std::string_view path);

// The compressed public key (33 bytes).
std::array<std::uint8_t, 33> public_key_of(const ExtendedKey& key);

// Base58Check serialisations with the main-network versions ("xprv...", "xpub...").
std::string serialize_xprv(const ExtendedKey& key);
std::string serialize_xpub(const ExtendedKey& key);

}  // namespace velmor::crypto
