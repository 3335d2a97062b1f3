/*
 * Encrypts and decrypts bytes with AES-CBC and PKCS#7 padding, choosing the engine by key length:
 * exactly 32 bytes use OpenSSL's AES-256-CBC, and longer keys use LongKeyAes, with chaining and
 * padding done here by hand. Both public functions check the key length first. Decryption also
 * checks that the ciphertext is a non-empty whole number of blocks before either engine runs, so
 * the private helpers can rely on that. Bad padding comes back as an Error, while an OpenSSL setup
 * failure throws.
 */
#include "aes_cbc.h"

#include <algorithm>
#include <stdexcept>

#include "long_key_aes.h"
#include "openssl_handles.h"

namespace velmor::crypto {
namespace {

constexpr std::size_t kBlock = LongKeyAes::kBlockSize;

void require_key_length(std::size_t length) {
  if (length < 32) throw std::invalid_argument("AES text key shorter than 32 bytes");
}

Bytes openssl_encrypt(std::span<const std::uint8_t> key, const Iv& iv, std::span<const std::uint8_t> plaintext) {
  CipherContext context(EVP_CIPHER_CTX_new());
  // PKCS#7 adds 1 to 16 bytes, so one spare block is always enough; the buffer is then cut to the
  // length OpenSSL reports, e.g. 20 bytes of text give 32.
  Bytes out(plaintext.size() + kBlock);
  int written = 0;
  int final_written = 0;
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_EncryptUpdate(context.get(), out.data(), &written, plaintext.data(), static_cast<int>(plaintext.size())) !=
          1 ||
      EVP_EncryptFinal_ex(context.get(), out.data() + written, &final_written) != 1) {
    throw std::runtime_error("AES-256-CBC encryption failed");
  }
  out.resize(static_cast<std::size_t>(written + final_written));
  return out;
}

Result<Bytes> openssl_decrypt(std::span<const std::uint8_t> key, const Iv& iv,
                              std::span<const std::uint8_t> ciphertext) {
  CipherContext context(EVP_CIPHER_CTX_new());
  // The spare block is room for OpenSSL's writes; the resize below sets the real length once the
  // padding is stripped.
  Bytes out(ciphertext.size() + kBlock);
  int written = 0;
  int final_written = 0;
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_DecryptUpdate(context.get(), out.data(), &written, ciphertext.data(), static_cast<int>(ciphertext.size())) !=
          1) {
    throw std::runtime_error("AES-256-CBC decryption failed");
  }
  // Only the final step checks and removes the padding, so a failure here is returned as a wrong
  // key or damaged data, not thrown.
  if (EVP_DecryptFinal_ex(context.get(), out.data() + written, &final_written) != 1) {
    return Error{"bad padding: wrong key or damaged ciphertext"};
  }
  out.resize(static_cast<std::size_t>(written + final_written));
  return out;
}

Bytes long_key_encrypt(std::span<const std::uint8_t> key, const Iv& iv, std::span<const std::uint8_t> plaintext) {
  const LongKeyAes cipher(key);
  // Always 1 to 16 bytes: 16 bytes of text get a whole block of 16s, and 20 bytes get twelve bytes
  // of value 12.
  const std::size_t padding = kBlock - plaintext.size() % kBlock;
  Bytes out(plaintext.begin(), plaintext.end());
  out.insert(out.end(), padding, static_cast<std::uint8_t>(padding));
  LongKeyAes::Block chain = iv;
  for (std::size_t offset = 0; offset < out.size(); offset += kBlock) {
    LongKeyAes::Block block;
    // Each plaintext block is XORed with the previous ciphertext block (the IV for the first) and
    // then encrypted in place in out.
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = out[offset + i] ^ chain[i];
    cipher.encrypt_block(block);
    std::copy(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    chain = block;
  }
  return out;
}

Result<Bytes> long_key_decrypt(std::span<const std::uint8_t> key, const Iv& iv,
                               std::span<const std::uint8_t> ciphertext) {
  const LongKeyAes cipher(key);
  Bytes out(ciphertext.size());
  LongKeyAes::Block chain = iv;
  for (std::size_t offset = 0; offset < ciphertext.size(); offset += kBlock) {
    LongKeyAes::Block block;
    std::copy_n(ciphertext.begin() + static_cast<std::ptrdiff_t>(offset), kBlock, block.begin());
    // The ciphertext block is saved before decryption overwrites it, because it is the chain value
    // for the next block.
    const LongKeyAes::Block next_chain = block;
    cipher.decrypt_block(block);
    for (std::size_t i = 0; i < kBlock; ++i) out[offset + i] = block[i] ^ chain[i];
    chain = next_chain;
  }
  // out is non-empty whole blocks, as aes_cbc_decrypt checked; its last byte is the padding
  // length, which must be 1 to 16 and repeated in every padding byte.
  const std::uint8_t padding = out.back();
  if (padding == 0 || padding > kBlock) return Error{"bad padding: wrong key or damaged ciphertext"};
  for (std::size_t i = out.size() - padding; i < out.size(); ++i) {
    if (out[i] != padding) return Error{"bad padding: wrong key or damaged ciphertext"};
  }
  out.resize(out.size() - padding);
  return out;
}

}  // namespace

Bytes aes_cbc_encrypt(std::span<const std::uint8_t> key, const Iv& iv, std::span<const std::uint8_t> plaintext) {
  require_key_length(key.size());
  return key.size() == 32 ? openssl_encrypt(key, iv, plaintext) : long_key_encrypt(key, iv, plaintext);
}

Result<Bytes> aes_cbc_decrypt(std::span<const std::uint8_t> key, const Iv& iv,
                              std::span<const std::uint8_t> ciphertext) {
  require_key_length(key.size());
  if (ciphertext.empty() || ciphertext.size() % kBlock != 0) {
    return Error{"ciphertext is not a whole number of AES blocks"};
  }
  return key.size() == 32 ? openssl_decrypt(key, iv, ciphertext) : long_key_decrypt(key, iv, ciphertext);
}

}  // namespace velmor::crypto
