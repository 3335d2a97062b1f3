/*
 * Converts between entropy and English word phrases in the BIP-39 way, and derives seeds from
 * phrases. Each word carries 11 bits. The entropy is followed by the first bits of its SHA-256,
 * one checksum bit per 32 entropy bits. phrase_to_entropy trims the phrase, normalises it to NFKD,
 * looks up each word and checks the checksum. phrase_to_seed runs PBKDF2-HMAC-SHA512 over the
 * normalised phrase.
 */
#include "velmor/crypto/phrase.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "english_wordlist.h"
#include "nfkd.h"
#include "random.h"
#include "utf8.h"
#include "velmor/crypto/digest.h"

namespace velmor::crypto {
namespace {

constexpr int kBitsPerWord = 11;

// Allows 16, 20, 24, 28 or 32 bytes, which is 12, 15, 18, 21 or 24 words.
bool valid_entropy_length(std::size_t bytes) { return bytes >= 16 && bytes <= 32 && bytes % 4 == 0; }

// Splits on single spaces. Consecutive spaces yield empty pieces, which are then looked up like
// any other word.
std::vector<std::string_view> split_on_spaces(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = text.find(' ', start);
    words.push_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) return words;
    start = space + 1;
  }
}

int word_index(std::string_view word) {
  // Bisection depends on kEnglishWords being sorted in the byte order that string_view comparison
  // uses.
  const auto found = std::lower_bound(kEnglishWords.begin(), kEnglishWords.end(), word);
  if (found == kEnglishWords.end() || *found != word) return -1;
  return static_cast<int>(found - kEnglishWords.begin());
}

// Bits are numbered from the most significant bit of byte 0.
bool bit_at(std::span<const std::uint8_t> bytes, std::size_t bit) { return (bytes[bit / 8] >> (7 - bit % 8)) & 1; }

}  // namespace

std::string generate_phrase() { return phrase_from_entropy(random_bytes(16)); }

std::string phrase_from_entropy(std::span<const std::uint8_t> entropy) {
  if (!valid_entropy_length(entropy.size()))
    throw std::invalid_argument("entropy must be 16 to 32 bytes, in steps of 4");
  const Digest256 checksum = sha256(entropy);
  const std::size_t entropy_bits = entropy.size() * 8;
  // Example: 16 bytes give 128 + 4 = 132 bits, which is 12 words of 11 bits. 32 bytes give 256 + 8
  // = 264 bits, 24 words.
  const std::size_t total_bits = entropy_bits + entropy_bits / 32;

  std::string phrase;
  for (std::size_t first = 0; first < total_bits; first += kBitsPerWord) {
    std::size_t index = 0;
    for (std::size_t bit = first; bit < first + kBitsPerWord; ++bit) {
      // Bits past the entropy come from the start of its SHA-256.
      const bool set = bit < entropy_bits ? bit_at(entropy, bit) : bit_at(checksum, bit - entropy_bits);
      index = index << 1 | (set ? 1 : 0);
    }
    if (!phrase.empty()) phrase.push_back(' ');
    phrase.append(kEnglishWords[index]);
  }
  return phrase;
}

Result<Bytes> phrase_to_entropy(std::string_view phrase) {
  const Result<std::string> normalized = nfkd(trim_whitespace(phrase));
  if (!normalized) return Error{normalized.error()};
  const std::vector<std::string_view> words = split_on_spaces(*normalized);
  if (words.size() % 3 != 0) return Error{"the number of words is not a multiple of 3"};

  std::vector<bool> bits;
  for (const std::string_view word : words) {
    const int index = word_index(word);
    if (index < 0) return Error{"a word is not in the English list"};
    for (int bit = kBitsPerWord - 1; bit >= 0; --bit) bits.push_back((index >> bit) & 1);
  }

  // Every 33 bits hold 32 entropy bits and 1 checksum bit. Example: 15 words are 165 bits, so 160
  // entropy bits (20 bytes) and 5 checksum bits.
  const std::size_t entropy_bits = bits.size() / 33 * 32;
  const std::size_t entropy_bytes = entropy_bits / 8;
  if (!valid_entropy_length(entropy_bytes)) return Error{"the entropy is not 16 to 32 bytes in steps of 4"};

  Bytes entropy(entropy_bytes, 0);
  for (std::size_t bit = 0; bit < entropy_bits; ++bit) {
    if (bits[bit]) entropy[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
  }
  const Digest256 checksum = sha256(entropy);
  // Recomputes the checksum from the rebuilt entropy and compares the leftover bits one by one.
  for (std::size_t bit = entropy_bits; bit < bits.size(); ++bit) {
    if (bits[bit] != bit_at(checksum, bit - entropy_bits)) return Error{"the checksum does not match"};
  }
  return entropy;
}

bool is_valid_phrase(std::string_view phrase) { return phrase_to_entropy(phrase).ok(); }

Result<Bytes> phrase_to_seed(std::string_view phrase, std::string_view passphrase) {
  const Result<std::string> normalized_phrase = nfkd(phrase);
  // The PBKDF2 salt is "mnemonic" followed by the passphrase, normalised as a whole.
  const Result<std::string> normalized_salt = nfkd(std::string("mnemonic").append(passphrase));
  if (!normalized_phrase || !normalized_salt) return Error{"phrase or passphrase is not UTF-8"};

  constexpr int kIterations = 2048;
  Bytes seed(64);
  if (PKCS5_PBKDF2_HMAC(normalized_phrase->data(), static_cast<int>(normalized_phrase->size()),
                        reinterpret_cast<const unsigned char*>(normalized_salt->data()),
                        static_cast<int>(normalized_salt->size()), kIterations, EVP_sha512(),
                        static_cast<int>(seed.size()), seed.data()) != 1) {
    return Error{"seed derivation failed"};
  }
  return seed;
}

}  // namespace velmor::crypto
