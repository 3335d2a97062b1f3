#pragma once

#include <string>
#include <string_view>

#include "velmor/crypto/public_key.h"
#include "velmor/crypto/result.h"
#include "velmor/crypto/wallet.h"

namespace velmor::crypto {

// Account signatures: EIP-191 personal messages over the text's UTF-8 bytes (Keccak-256 of
// "\x19Ethereum Signed Message:\n", the decimal byte length, the text), secp256k1 ECDSA with
// RFC 6979 nonces and low s, written as "0x" r s v: 132 characters, v "1b" or "1c".

std::string sign_message(const KeyPair& key_pair, std::string_view text);

// The signer's public key. Fails on a malformed signature (length, hex, v other than 27/28, s in
// the upper half) and on one from which no key can be recovered.
Result<PublicKey> recover_public_key(std::string_view text, std::string_view signature);

// Whether `signature` over `text` was made by the key `public_key` (any form PublicKey::parse
// accepts, as the service stores the compressed one). Malformed input is simply not valid.
bool verify_signature(std::string_view public_key, std::string_view text, std::string_view signature);

}  // namespace velmor::crypto
