/*
 * Tests the mnemonic phrase functions against published BIP-39 English vectors and shared
 * validation rows. It also covers rejection of each kind of malformed phrase, trimming and Unicode
 * normalisation before checking, generation of fresh 12-word phrases, and rejection of unusable
 * entropy lengths. replace_word builds the broken phrases from the known-good kAbout.
 */
#include "velmor/crypto/phrase.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "test_data.h"
#include "velmor/crypto/encoding.h"
#include "velmor/crypto/hd_key.h"

namespace velmor::crypto {
namespace {

using testing::hex_bytes;
using testing::shared_vectors;
using testing::vector_rows;

constexpr std::string_view kAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

TEST(Phrase, PassesThePublishedEnglishVectors) {
  // Each row checks both directions (entropy to phrase and back), then the seed under the
  // passphrase "TREZOR" and the master key serialized as xprv.
  for (const auto& row : shared_vectors("bip39.json")) {
    const std::string mnemonic = row["mnemonic"];
    const Bytes entropy = hex_bytes(row["entropy"].get<std::string>());
    EXPECT_EQ(phrase_from_entropy(entropy), mnemonic);
    const Result<Bytes> read_back = phrase_to_entropy(mnemonic);
    // ASSERT prevents dereferencing a failed Result below.
    ASSERT_TRUE(read_back) << mnemonic << ": " << read_back.error();
    EXPECT_EQ(*read_back, entropy);

    const Result<Bytes> seed = phrase_to_seed(mnemonic, "TREZOR");
    ASSERT_TRUE(seed);
    EXPECT_EQ(to_hex(*seed), row["seed"]);
    EXPECT_EQ(serialize_xprv(*master_key(*seed)), row["xprv"]);
  }
}

TEST(Phrase, ValidatesAsTheSharedVectorsSay) {
  for (const auto& row : vector_rows("phraseValidation")) {
    const std::string phrase = row["phrase"];
    EXPECT_EQ(is_valid_phrase(phrase), row["valid"].get<bool>()) << '"' << phrase << '"';
  }
}

// Splits on whitespace with >>, so runs of spaces collapse, and rejoins with single spaces.
// Passing an empty word at an inner index leaves two adjacent spaces. For index 3 that gives
// "abandon abandon abandon  abandon ...".
std::string replace_word(std::string_view phrase, std::size_t index, std::string_view word) {
  std::istringstream in{std::string(phrase)};
  std::string out, current;
  for (std::size_t i = 0; in >> current; ++i)
    out += (out.empty() ? "" : " ") + (i == index ? std::string(word) : current);
  return out;
}

// Each phrase fails at a different stage: word count, spacing, word-list lookup, checksum, entropy
// size, emptiness or UTF-8 decoding.
TEST(Phrase, RejectsEachStepsFault) {
  const std::string twelve(kAbout);
  const struct {
    const char* what;
    std::string phrase;
  } cases[] = {
      {"11 words", twelve.substr(twelve.find(' ') + 1)},
      {"13 words", twelve + " abandon"},
      {"25 words", std::string(shared_vectors("bip39.json")[11]["mnemonic"]) + " zoo"},
      {"doubled inner space", replace_word(twelve, 3, "")},
      {"word not in the list", replace_word(twelve, 5, "abandons")},
      {"capitalised word", replace_word(twelve, 0, "Abandon")},
      {"bad checksum", replace_word(twelve, 11, "abandon")},
      {"three words, too little entropy", "abandon abandon abandon"},
      {"27 words, too much entropy", twelve + " " + twelve + " abandon abandon abandon"},
      {"empty", ""},
      {"not UTF-8", twelve.substr(0, twelve.size() - 5) + "\xff\xfe"},
  };
  // Every case must be rejected. The label names the fault that each phrase contains.
  for (const auto& c : cases) {
    EXPECT_FALSE(is_valid_phrase(c.phrase)) << c.what;
  }
}

TEST(Phrase, TrimsAndNormalisesBeforeChecking) {
  const std::string twelve(kAbout);
  // No-break spaces at the ends are trimmed as a browser trims; a full-width word is NFKD-folded.
  EXPECT_TRUE(is_valid_phrase("\u00a0\t" + twelve + "\u3000\n"));
  EXPECT_TRUE(is_valid_phrase(replace_word(twelve, 11, "\uff41\uff42\uff4f\uff55\uff54")));
  // The seed must equal the plain phrase's seed, so normalisation has to happen before the seed is
  // derived, not only during validation.
  EXPECT_EQ(*phrase_to_seed(replace_word(twelve, 11, "\uff41\uff42\uff4f\uff55\uff54")), *phrase_to_seed(twelve));
}

TEST(Phrase, GeneratesFreshValidTwelveWordPhrases) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string phrase = generate_phrase();
    EXPECT_TRUE(is_valid_phrase(phrase)) << phrase;
    // Eleven single spaces means exactly twelve words.
    EXPECT_EQ(std::count(phrase.begin(), phrase.end(), ' '), 11);
    seen.insert(phrase);
  }
  // Twenty distinct phrases shows that generation draws fresh entropy each call.
  EXPECT_EQ(seen.size(), 20u);
}

TEST(Phrase, RejectsEntropyOfAnUnusableLength) {
  // BIP-39 entropy is 16 to 32 bytes in steps of 4. The lengths 0, 12 and 36 fall outside that
  // range, and 15 and 17 are not multiples of 4.
  for (const std::size_t length : {0, 12, 15, 17, 36}) {
    EXPECT_THROW(phrase_from_entropy(Bytes(length)), std::invalid_argument) << length;
  }
}

}  // namespace
}  // namespace velmor::crypto
