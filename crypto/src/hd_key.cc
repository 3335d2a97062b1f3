/*
 * Derives secp256k1 key trees the way BIP-32 does. master_key turns a seed into the root
 * ExtendedKey, derive_child makes one child from a parent, and derive_path applies a textual list
 * of such steps to a starting key. Each derivation runs HMAC-SHA512, and key_from_hmac splits the
 * 64 bytes into a candidate key and a chain code and checks the key. serialize_xprv and
 * serialize_xpub build the same 45-byte header, add 33 bytes of key data and encode the result as
 * Base58Check. All secp256k1 calls use the shared context from secp256k1_ctx.
 */
#include "velmor/crypto/hd_key.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <secp256k1.h>

#include <algorithm>
#include <charconv>

#include "secp256k1_context.h"
#include "velmor/crypto/digest.h"

namespace velmor::crypto {
namespace {

constexpr std::array<std::uint8_t, 4> kXprvVersion = {0x04, 0x88, 0xAD, 0xE4};
constexpr std::array<std::uint8_t, 4> kXpubVersion = {0x04, 0x88, 0xB2, 0x1E};

// On failure this returns an empty vector rather than an error, and key_from_hmac turns the size
// mismatch into an Error.
Bytes hmac_sha512(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  Bytes out(64);
  unsigned int length = 0;
  if (HMAC(EVP_sha512(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &length) ==
      nullptr) {
    out.clear();
  }
  return out;
}

// Splits HMAC output into a key and a chain code, if the key is a valid scalar.
Result<ExtendedKey> key_from_hmac(const Bytes& hmac) {
  // Any size other than 64 means hmac_sha512 failed. The first 32 bytes become the key and the
  // last 32 become the chain code.
  if (hmac.size() != 64) return Error{"HMAC-SHA512 failed"};
  ExtendedKey key;
  key.private_key.assign(hmac.begin(), hmac.begin() + 32);
  std::copy(hmac.begin() + 32, hmac.end(), key.chain_code.begin());
  if (secp256k1_ec_seckey_verify(secp256k1_ctx(), key.private_key.data()) != 1) {
    return Error{"the derived key is not a valid secp256k1 scalar"};
  }
  return key;
}

// The fingerprint is the first 4 bytes of RIPEMD-160(SHA-256(compressed public key)).
std::array<std::uint8_t, 4> fingerprint_of(const std::array<std::uint8_t, 33>& public_key) {
  const Digest256 sha = sha256(public_key);
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> ripemd{};
  unsigned int length = 0;
  EVP_Digest(sha.data(), sha.size(), ripemd.data(), &length, EVP_ripemd160(), nullptr);
  return {ripemd[0], ripemd[1], ripemd[2], ripemd[3]};
}

// Writes most significant byte first, so 0x80000001 appends 80 00 00 01.
void append_be32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends the first 4 bytes of a double SHA-256 as a checksum, then writes the whole payload as
// one big-endian number in base 58.
std::string base58check(Bytes payload) {
  static constexpr char kAlphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
  const Digest256 check = sha256(sha256(payload));
  payload.insert(payload.end(), check.begin(), check.begin() + 4);

  // Repeated division of the big-endian number by 58.
  std::string digits;
  Bytes number = payload;
  while (std::any_of(number.begin(), number.end(), [](std::uint8_t b) { return b != 0; })) {
    unsigned remainder = 0;
    for (std::uint8_t& byte : number) {
      // The largest value here is 57 * 256 + 255 = 14847, so an unsigned int cannot overflow.
      const unsigned value = remainder * 256 + byte;
      byte = static_cast<std::uint8_t>(value / 58);
      remainder = value % 58;
    }
    digits.push_back(kAlphabet[remainder]);
  }
  // The division loop produces no digit for leading zero bytes, so each one is written as a '1'
  // instead. For example, payload 00 00 05 ... gives two leading '1's.
  for (const std::uint8_t byte : payload) {
    if (byte != 0) break;
    digits.push_back('1');
  }
  // Digits come out least significant first, so they are reversed.
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// The header is version (4) + depth (1) + parent fingerprint (4) + child number (4) + chain code
// (32) = 45 bytes. The callers then add 33 key bytes, giving 78 bytes.
Bytes serialization_header(const std::array<std::uint8_t, 4>& version, const ExtendedKey& key) {
  Bytes out(version.begin(), version.end());
  out.push_back(key.depth);
  out.insert(out.end(), key.parent_fingerprint.begin(), key.parent_fingerprint.end());
  append_be32(out, key.child_number);
  out.insert(out.end(), key.chain_code.begin(), key.chain_code.end());
  return out;
}

}  // namespace

Result<ExtendedKey> master_key(std::span<const std::uint8_t> seed) {
  // The seed is the HMAC data, and the fixed text is the HMAC key.
  if (seed.size() < 16 || seed.size() > 64) return Error{"a seed is 16 to 64 bytes"};
  static constexpr std::string_view kSalt = "Bitcoin seed";
  return key_from_hmac(hmac_sha512(std::span(reinterpret_cast<const std::uint8_t*>(kSalt.data()), kSalt.size()), seed));
}

Result<ExtendedKey> derive_child(const ExtendedKey& parent, std::uint32_t index) {
  // depth is a byte, so going deeper would wrap 255 to 0.
  if (parent.depth == 255) return Error{"the key is at the deepest level"};
  // This is computed for both branches because the child's parent_fingerprint needs it too.
  const std::array<std::uint8_t, 33> parent_public_key = public_key_of(parent);
  Bytes data;
  // Hardened indices (2^31 and above) hash 0x00 and the 32-byte private key. Normal indices hash
  // the 33-byte compressed public key. Either way the data is 33 bytes followed by 4 index bytes,
  // 37 in total.
  if (index >= kHardened) {
    data.push_back(0);
    data.insert(data.end(), parent.private_key.begin(), parent.private_key.end());
  } else {
    data.assign(parent_public_key.begin(), parent_public_key.end());
  }
  append_be32(data, index);

  // The parent's chain code keys the HMAC, and the right half of the result becomes the child's
  // chain code.
  const Bytes hmac = hmac_sha512(parent.chain_code, data);
  Result<ExtendedKey> child = key_from_hmac(hmac);
  if (!child) return child;
  // k_child = IL + k_parent (mod n); fails when IL >= n or the sum is zero.
  const Bytes tweak = child->private_key;
  // The left 32 bytes are only a tweak: they are added to a copy of the parent key, modulo the
  // curve order.
  child->private_key = parent.private_key;
  if (secp256k1_ec_seckey_tweak_add(secp256k1_ctx(), child->private_key.data(), tweak.data()) != 1) {
    return Error{"the derived key is not a valid secp256k1 scalar"};
  }
  child->depth = static_cast<std::uint8_t>(parent.depth + 1);
  child->parent_fingerprint = fingerprint_of(parent_public_key);
  child->child_number = index;
  return child;
}

// Accepts "m" followed by zero or more "/N" steps, where N is a decimal index below 2^31 with an
// optional ', h or H suffix for hardened. For example, "m/44'/0" derives hardened 44 and then
// normal 0. A bare "m" returns a copy of master. An empty step, as in "m//1" or a trailing "/",
// fails.
Result<ExtendedKey> derive_path(const ExtendedKey& master, std::string_view path) {
  if (path.substr(0, 1) != "m") return Error{"a path starts with m"};
  path.remove_prefix(1);
  ExtendedKey key = master;
  while (!path.empty()) {
    if (path.front() != '/') return Error{"path steps are separated by /"};
    path.remove_prefix(1);
    // When there is no further '/', find returns npos and the step runs to the end of the path.
    const std::size_t end = std::min(path.find('/'), path.size());
    std::string_view step = path.substr(0, end);
    path.remove_prefix(end);

    std::uint32_t offset = 0;
    if (!step.empty() && (step.back() == '\'' || step.back() == 'h' || step.back() == 'H')) {
      offset = kHardened;
      step.remove_suffix(1);
    }
    std::uint32_t index = 0;
    const auto [rest, error] = std::from_chars(step.data(), step.data() + step.size(), index);
    // If the parse leaves characters, as in "1x", rest stops short and the step is rejected.
    // Values of 2^31 or more are rejected even without a suffix, so "2147483648" cannot stand in
    // for "0'".
    if (step.empty() || error != std::errc{} || rest != step.data() + step.size() || index >= kHardened) {
      return Error{"a path step is not an index below 2^31"};
    }
    // index is below 2^31, so adding kHardened cannot overflow.
    Result<ExtendedKey> child = derive_child(key, index + offset);
    if (!child) return child;
    key = std::move(*child);
  }
  return key;
}

std::array<std::uint8_t, 33> public_key_of(const ExtendedKey& key) {
  secp256k1_pubkey point;
  std::array<std::uint8_t, 33> out{};
  // The key was checked when it was made, so this cannot fail.
  if (secp256k1_ec_pubkey_create(secp256k1_ctx(), &point, key.private_key.data()) == 1) {
    std::size_t length = out.size();
    secp256k1_ec_pubkey_serialize(secp256k1_ctx(), out.data(), &length, &point, SECP256K1_EC_COMPRESSED);
  }
  return out;
}

std::string serialize_xprv(const ExtendedKey& key) {
  Bytes payload = serialization_header(kXprvVersion, key);
  // The 0x00 pad makes the 32-byte private key fill the 33-byte key slot, the same size as the
  // xpub's compressed public key.
  payload.push_back(0);
  payload.insert(payload.end(), key.private_key.begin(), key.private_key.end());
  return base58check(std::move(payload));
}

std::string serialize_xpub(const ExtendedKey& key) {
  Bytes payload = serialization_header(kXpubVersion, key);
  const std::array<std::uint8_t, 33> public_key = public_key_of(key);
  payload.insert(payload.end(), public_key.begin(), public_key.end());
  return base58check(std::move(payload));
}

}  // namespace velmor::crypto
