/*
 * Signs and checks text in the Ethereum personal-message form. The text is prefixed with
 * "\x19Ethereum Signed Message:\n" and its byte length, then hashed with Keccak-256; that digest
 * is what gets signed or recovered from. sign_message writes r, s and a v byte of 27 plus the
 * recovery id as "0x" and 130 hex digits. recover_public_key reverses that encoding, refuses
 * high-s signatures and rebuilds the signer's key, and verify_signature compares that key with a
 * parsed one. Every call uses the one process-wide context.
 */
#include "velmor/crypto/signature.h"

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <stdexcept>

#include "secp256k1_context.h"
#include "velmor/crypto/digest.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

constexpr int kRecoveryOffset = 27;

// The length is counted in UTF-8 bytes, not characters: "héllo" is 6 bytes, so its prefix ends in
// "\n6".
Digest256 personal_message_digest(std::string_view text) {
  const std::string prefixed =
      "\x19"
      "Ethereum Signed Message:\n" +
      std::to_string(text.size()) + std::string(text);
  return keccak256(std::span(reinterpret_cast<const std::uint8_t*>(prefixed.data()), prefixed.size()));
}

}  // namespace

std::string sign_message(const KeyPair& key_pair, std::string_view text) {
  const Digest256 digest = personal_message_digest(text);
  secp256k1_ecdsa_recoverable_signature signature;
  // The default nonce function is RFC 6979; libsecp256k1 always produces a low s.
  if (secp256k1_ecdsa_sign_recoverable(secp256k1_ctx(), &signature, digest.data(), key_pair.private_key.data(), nullptr,
                                       nullptr) != 1) {
    throw std::runtime_error("signing failed: the private key is not valid");
  }
  // serialize_compact fills the first 64 bytes with r and then s; the last byte is left for v.
  std::array<std::uint8_t, 65> compact{};
  int recovery_id = 0;
  secp256k1_ecdsa_recoverable_signature_serialize_compact(secp256k1_ctx(), compact.data(), &recovery_id, &signature);
  // A recovery id of 1 becomes v = 28, and 0 becomes 27.
  compact[64] = static_cast<std::uint8_t>(kRecoveryOffset + recovery_id);
  return "0x" + to_hex(compact);
}

Result<PublicKey> recover_public_key(std::string_view text, std::string_view signature) {
  // 132 characters is "0x" plus 130 hex digits, which is 65 bytes. Once from_hex succeeds, index
  // 64 is therefore in range.
  if (signature.size() != 132 || !signature.starts_with("0x")) return Error{"a signature is \"0x\" and 130 hex digits"};
  const std::optional<Bytes> bytes = from_hex(signature.substr(2));
  if (!bytes) return Error{"a signature is \"0x\" and 130 hex digits"};
  // The byte is promoted to int, so a v below 27 gives a negative id and is refused on the next
  // line.
  const int recovery_id = (*bytes)[64] - kRecoveryOffset;
  if (recovery_id != 0 && recovery_id != 1) return Error{"the signature's v is not 27 or 28"};

  secp256k1_ecdsa_recoverable_signature parsed;
  if (secp256k1_ecdsa_recoverable_signature_parse_compact(secp256k1_ctx(), &parsed, bytes->data(), recovery_id) != 1) {
    return Error{"the signature's r or s is out of range"};
  }
  secp256k1_ecdsa_signature plain;
  secp256k1_ecdsa_recoverable_signature_convert(secp256k1_ctx(), &plain, &parsed);
  // With a null output, normalize only reports whether s was in the upper half, returning 1 if so.
  // Refusing those keeps one accepted signature per message and key, which is the form
  // sign_message produces.
  if (secp256k1_ecdsa_signature_normalize(secp256k1_ctx(), nullptr, &plain) == 1) {
    return Error{"the signature's s is not in the lower half of the order"};
  }
  const Digest256 digest = personal_message_digest(text);
  secp256k1_pubkey point;
  if (secp256k1_ecdsa_recover(secp256k1_ctx(), &point, &parsed, digest.data()) != 1) {
    return Error{"no public key can be recovered from the signature"};
  }
  std::array<std::uint8_t, 65> uncompressed{};
  std::size_t length = uncompressed.size();
  secp256k1_ec_pubkey_serialize(secp256k1_ctx(), uncompressed.data(), &length, &point, SECP256K1_EC_UNCOMPRESSED);
  return PublicKey::from_bytes(uncompressed);
}

bool verify_signature(std::string_view public_key, std::string_view text, std::string_view signature) {
  const Result<PublicKey> expected = PublicKey::parse(public_key);
  if (!expected) return false;
  const Result<PublicKey> signer = recover_public_key(text, signature);
  // A key that fails to parse, a signature that cannot be recovered and a different signer all
  // give false.
  return signer && *signer == *expected;
}

}  // namespace velmor::crypto
