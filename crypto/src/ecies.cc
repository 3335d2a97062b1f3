/*
 * Encrypts text to a secp256k1 public key and back. An ephemeral key pair agrees on a shared point
 * with the recipient by ECDH, HKDF-SHA256 turns that into an AES-256 key, and AES-256-GCM seals
 * the text. The output is one hex string laid out as the ephemeral uncompressed point, the nonce,
 * the 16-byte tag and the ciphertext. Decryption reads the same layout and rebuilds the key from
 * the recipient's private key and the stored point. The overload with a given ephemeral key and
 * nonce is deterministic; the other draws both at random.
 */
#include "velmor/crypto/ecies.h"

#include <openssl/core_names.h>
#include <openssl/params.h>
#include <secp256k1.h>
#include <secp256k1_ecdh.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "openssl_handles.h"
#include "random.h"
#include "secp256k1_context.h"
#include "utf8.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

constexpr std::size_t kPointSize = 65;
constexpr std::size_t kTagSize = 16;
// With the 16-byte nonce this is 97 bytes, so a text of n bytes gives 97 + n bytes and 2 × (97 +
// n) hex digits, e.g. 198 for "hi".
constexpr std::size_t kHeaderSize = kPointSize + sizeof(Nonce) + kTagSize;

using AesKey = std::array<std::uint8_t, 32>;

// libsecp256k1 hands its ECDH hash the product point; the scheme wants the point itself.
int copy_uncompressed_point(unsigned char* output, const unsigned char* x32, const unsigned char* y32, void*) {
  output[0] = 0x04;
  std::memcpy(output + 1, x32, 32);
  std::memcpy(output + 33, y32, 32);
  return 1;
}

// ECDH gives the same point from either side: ephemeral private × recipient public on encryption,
// and recipient private × ephemeral public on decryption. The result is 65 bytes, 04 || X || Y,
// through copy_uncompressed_point.
Result<Bytes> shared_point(const PublicKey& public_key, std::span<const std::uint8_t> private_key) {
  secp256k1_pubkey point;
  if (secp256k1_ec_pubkey_parse(secp256k1_ctx(), &point, public_key.uncompressed().data(), kPointSize) != 1) {
    return Error{"the public key is not a point on secp256k1"};
  }
  Bytes shared(kPointSize);
  if (secp256k1_ecdh(secp256k1_ctx(), shared.data(), &point, private_key.data(), copy_uncompressed_point, nullptr) !=
      1) {
    return Error{"the private key is not a valid secp256k1 scalar"};
  }
  return shared;
}

// HKDF-SHA256 over ephemeral public key || shared point, no salt, no info, 32 bytes.
Bytes derive_aes_key(std::span<const std::uint8_t> ephemeral_public, const Bytes& shared) {
  // The input key material is 130 bytes, the 65-byte ephemeral point followed by the 65-byte
  // shared point; both sides must pass the same ephemeral bytes for the keys to match.
  Bytes material(ephemeral_public.begin(), ephemeral_public.end());
  material.insert(material.end(), shared.begin(), shared.end());

  Kdf kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
  KdfContext context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
  char digest_name[] = "SHA256";
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest_name, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, material.data(), material.size()),
      OSSL_PARAM_construct_end(),
  };
  Bytes key(AesKey{}.size());
  if (!context || EVP_KDF_derive(context.get(), key.data(), key.size(), params) != 1) {
    throw std::runtime_error("HKDF-SHA256 failed");
  }
  return key;
}

// AES-256-GCM with a 16-byte nonce; OpenSSL's default is 12, so the length is set first.
CipherContext gcm_context(const Bytes& key, const Nonce& nonce, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), encrypt) != 1) {
    throw std::runtime_error("AES-256-GCM setup failed");
  }
  return context;
}

}  // namespace

// 16 random bytes as 32 lowercase hex digits.
std::string generate_secret_key() { return to_hex(random_bytes(16)); }

std::string encrypt_ecies(const PublicKey& recipient, std::string_view text) {
  Bytes ephemeral = random_bytes(32);
  while (secp256k1_ec_seckey_verify(secp256k1_ctx(), ephemeral.data()) != 1) ephemeral = random_bytes(32);
  const Bytes nonce_bytes = random_bytes(sizeof(Nonce));
  Nonce nonce;
  std::copy(nonce_bytes.begin(), nonce_bytes.end(), nonce.begin());
  Result<std::string> secret = encrypt_ecies(recipient, text, std::span<const std::uint8_t, 32>(ephemeral), nonce);
  // This overload returns a plain string, so any Error from the deterministic overload becomes an
  // exception.
  if (!secret) throw std::runtime_error(secret.error());
  return std::move(*secret);
}

Result<std::string> encrypt_ecies(const PublicKey& recipient, std::string_view text,
                                  std::span<const std::uint8_t, 32> ephemeral_private_key, const Nonce& nonce) {
  secp256k1_pubkey ephemeral_point;
  // Also checks that a caller-supplied ephemeral key is a valid scalar before it is used.
  if (secp256k1_ec_pubkey_create(secp256k1_ctx(), &ephemeral_point, ephemeral_private_key.data()) != 1) {
    return Error{"the ephemeral key is not a valid secp256k1 scalar"};
  }
  std::array<std::uint8_t, kPointSize> ephemeral_public{};
  std::size_t length = ephemeral_public.size();
  // Serialised uncompressed as 65 bytes, because both the output layout and the KDF input assume
  // that size.
  secp256k1_ec_pubkey_serialize(secp256k1_ctx(), ephemeral_public.data(), &length, &ephemeral_point,
                                SECP256K1_EC_UNCOMPRESSED);

  const Result<Bytes> shared = shared_point(recipient, ephemeral_private_key);
  if (!shared) return Error{shared.error()};
  const Bytes key = derive_aes_key(ephemeral_public, *shared);

  const CipherContext context = gcm_context(key, nonce, true);
  std::array<std::uint8_t, kTagSize> tag{};
  // Room beyond the text keeps the buffer non-null for an empty text, which GCM would take as
  // additional data.
  Bytes ciphertext(text.size() + kTagSize);
  int written = 0;
  int final_written = 0;
  if (EVP_EncryptUpdate(context.get(), ciphertext.data(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), ciphertext.data() + written, &final_written) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag.size()), tag.data()) != 1) {
    throw std::runtime_error("AES-256-GCM encryption failed");
  }
  // GCM adds no padding, so the ciphertext is exactly as long as the text.
  ciphertext.resize(static_cast<std::size_t>(written + final_written));

  Bytes out(ephemeral_public.begin(), ephemeral_public.end());
  out.insert(out.end(), nonce.begin(), nonce.end());
  out.insert(out.end(), tag.begin(), tag.end());
  out.insert(out.end(), ciphertext.begin(), ciphertext.end());
  return to_hex(out);
}

// The key text may be in any form PublicKey::parse accepts; a malformed key is returned as an
// Error before any randomness is drawn.
Result<std::string> encrypt_secret_ecies(std::string_view text, std::string_view public_key) {
  const Result<PublicKey> recipient = PublicKey::parse(public_key);
  if (!recipient) return Error{recipient.error()};
  return encrypt_ecies(*recipient, text);
}

Result<std::string> decrypt_ecies(std::string_view secret, std::span<const std::uint8_t> private_key) {
  if (private_key.size() != 32) return Error{"a private key is 32 bytes"};
  const std::optional<Bytes> bytes = from_hex(secret);
  if (!bytes) return Error{"the secret is not hex"};
  // Only the header is required: an empty ciphertext after it is allowed and decrypts to empty
  // text.
  if (bytes->size() < kHeaderSize) return Error{"the secret is truncated"};

  const std::span<const std::uint8_t> all(*bytes);
  const Result<PublicKey> ephemeral = PublicKey::from_bytes(all.first(kPointSize));
  // from_bytes is given exactly 65 bytes, so only an 04-prefixed point on the curve passes; a 02
  // or 03 prefix fails here.
  if (!ephemeral) return Error{"the secret's ephemeral key is not an uncompressed point on secp256k1"};
  Nonce nonce;
  std::copy_n(all.begin() + kPointSize, nonce.size(), nonce.begin());
  std::array<std::uint8_t, kTagSize> tag{};
  std::copy_n(all.begin() + kPointSize + nonce.size(), tag.size(), tag.begin());
  const std::span<const std::uint8_t> ciphertext = all.subspan(kHeaderSize);

  const Result<Bytes> shared = shared_point(*ephemeral, private_key);
  if (!shared) return Error{shared.error()};
  // The stored bytes themselves, not a re-serialisation, feed the KDF, matching what encryption
  // used.
  const Bytes key = derive_aes_key(all.first(kPointSize), *shared);

  const CipherContext context = gcm_context(key, nonce, false);
  Bytes plaintext(ciphertext.size() + kTagSize);
  int written = 0;
  int final_written = 0;
  if (EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext.data(),
                        static_cast<int>(ciphertext.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()) != 1) {
    throw std::runtime_error("AES-256-GCM decryption failed");
  }
  if (EVP_DecryptFinal_ex(context.get(), plaintext.data() + written, &final_written) != 1) {
    // A mismatched tag means a wrong key or altered data; it is returned rather than thrown, and
    // the unchecked plaintext is dropped.
    return Error{"the tag does not match: wrong key or damaged secret"};
  }
  plaintext.resize(static_cast<std::size_t>(written + final_written));
  if (!is_valid_utf8(plaintext)) return Error{"the unwrapped text is not UTF-8"};
  return to_string(plaintext);
}

}  // namespace velmor::crypto
