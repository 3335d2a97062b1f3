/*
 * Turns a recovery phrase into a secp256k1 key pair and stores the phrase encrypted under a
 * password. generate_wallet validates the phrase, seeds from its trimmed form, derives
 * m/44'/60'/0'/0/0 and then one more child chosen by index. encrypt_phrase and decrypt_phrase get
 * their AES key from the password and salt through with_phrase_key, which wipes the key after use.
 * get_wallet chains decryption and generation and wipes the plain phrase. alias_index turns a
 * millisecond clock reading into a child index that is always below 2^31.
 */
#include "velmor/crypto/wallet.h"

#include <secp256k1.h>

#include <chrono>

#include "secp256k1_context.h"
#include "utf8.h"
#include "velmor/crypto/encoding.h"
#include "velmor/crypto/hd_key.h"
#include "velmor/crypto/phrase.h"

namespace velmor::crypto {
namespace {

// The common account path; every key pair is one more non-hardened step below it.
constexpr std::string_view kAccountPath = "m/44'/60'/0'/0/0";

// What `use` makes with the phrase key of a password; the key is wiped afterwards.
template <class Use>
Result<std::string> with_phrase_key(std::string_view password, std::string_view salt, Use use) {
  Result<std::string> phrase_key = derive_key(password, salt);
  // If derive_key fails, its error is returned unchanged and there is no key to wipe.
  if (!phrase_key) return phrase_key;
  Result<std::string> result = use(*phrase_key);
  // The key is wiped whether `use` succeeded or failed.
  wipe(*phrase_key);
  return result;
}

}  // namespace

Result<KeyPair> KeyPair::from_private_key(std::span<const std::uint8_t> private_key) {
  secp256k1_pubkey point;
  // The size is checked first so pubkey_create never reads a short span. pubkey_create also fails
  // for zero and for scalars not below the curve order.
  if (private_key.size() != 32 || secp256k1_ec_pubkey_create(secp256k1_ctx(), &point, private_key.data()) != 1) {
    return Error{"the private key is not a valid secp256k1 scalar"};
  }
  std::array<std::uint8_t, 65> uncompressed{};
  std::size_t length = uncompressed.size();
  secp256k1_ec_pubkey_serialize(secp256k1_ctx(), uncompressed.data(), &length, &point, SECP256K1_EC_UNCOMPRESSED);
  const Result<PublicKey> public_key = PublicKey::from_bytes(uncompressed);
  if (!public_key) return Error{public_key.error()};
  // The private key is copied into storage the key pair owns.
  return KeyPair{Bytes(private_key.begin(), private_key.end()), *public_key};
}

std::string KeyPair::private_key_hex() const { return "0x" + to_hex(private_key); }

std::string KeyPair::public_key_hex() const { return public_key.compressed_hex(); }

Result<KeyPair> generate_wallet(std::string_view phrase, std::uint32_t index) {
  // Keeping the index below kHardened keeps the last step non-hardened.
  if (index >= kHardened) return Error{"a key pair index is below 2^31"};
  const Result<Bytes> entropy = phrase_to_entropy(phrase);
  if (!entropy) return Error{"invalid phrase: " + entropy.error()};
  // A valid phrase, trimmed and normalised, is the canonical one: listed words, single spaces.
  const Result<Bytes> seed = phrase_to_seed(trim_whitespace(phrase));
  if (!seed) return Error{seed.error()};
  const Result<ExtendedKey> master = master_key(*seed);
  if (!master) return Error{master.error()};
  const Result<ExtendedKey> account = derive_path(*master, kAccountPath);
  if (!account) return Error{account.error()};
  // The index picks the child directly: index 1 gives the key at m/44'/60'/0'/0/0/1.
  const Result<ExtendedKey> child = derive_child(*account, index);
  if (!child) return Error{child.error()};
  return KeyPair::from_private_key(child->private_key);
}

Result<std::string> encrypt_phrase(std::string_view phrase, std::string_view password, std::string_view salt) {
  // No IV is passed here, so encrypt_aes256_cbc chooses it.
  return with_phrase_key(password, salt, [&](const std::string& key) { return encrypt_aes256_cbc(phrase, key); });
}

Result<std::string> encrypt_phrase(std::string_view phrase, std::string_view password, const Iv& iv,
                                   std::string_view salt) {
  // A caller-supplied IV makes the output repeatable for a given password and salt.
  return with_phrase_key(password, salt, [&](const std::string& key) { return encrypt_aes256_cbc(phrase, key, iv); });
}

Result<std::string> decrypt_phrase(std::string_view encrypted_phrase, std::string_view password,
                                   std::string_view salt) {
  return with_phrase_key(password, salt,
                         [&](const std::string& key) { return decrypt_aes256_cbc(encrypted_phrase, key); });
}

Result<KeyPair> get_wallet(std::string_view password, std::string_view encrypted_phrase, std::string_view salt) {
  Result<std::string> phrase = decrypt_phrase(encrypted_phrase, password, salt);
  if (!phrase) return Error{phrase.error()};
  // Called with its default index, so a stored phrase always restores the same key pair.
  Result<KeyPair> key_pair = generate_wallet(*phrase);
  // The decrypted phrase is wiped even when generation fails.
  wipe(*phrase);
  return key_pair;
}

std::uint32_t alias_index(std::uint64_t unix_millis) {
  const std::string digits = std::to_string(unix_millis);
  std::uint32_t index = 0;
  // Skips the first digit and reads up to the next nine as a number. For example, 1234567890123
  // gives 234567890. Nine digits stay below 10^9, which is under 2^31, so the result is always a
  // valid non-hardened index.
  for (std::size_t i = 1; i < digits.size() && i <= 9; ++i) {
    index = index * 10 + static_cast<std::uint32_t>(digits[i] - '0');
  }
  return index;
}

std::uint32_t alias_index_now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return alias_index(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

}  // namespace velmor::crypto
