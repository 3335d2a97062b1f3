/*
 * Deleters that let std::unique_ptr own OpenSSL cipher, digest and KDF objects. Each object is
 * freed with its matching OpenSSL free function when its owner goes out of scope, including on
 * early returns and exceptions.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <memory>

namespace velmor::crypto {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

struct KdfFree {
  void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
};
using Kdf = std::unique_ptr<EVP_KDF, KdfFree>;

struct KdfContextFree {
  void operator()(EVP_KDF_CTX* context) const { EVP_KDF_CTX_free(context); }
};
using KdfContext = std::unique_ptr<EVP_KDF_CTX, KdfContextFree>;

}  // namespace velmor::crypto
