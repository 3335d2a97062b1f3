/*
 * Tests the wallet layer. It checks password key derivation against the shared salt, key pairs
 * derived from a phrase and index, phrase encryption with a fixed IV, and opening a stored phrase
 * with get_wallet. It also checks the alias index taken from a millisecond time. Shared vectors
 * fix the exact outputs, and the remaining tests check that each wrong input fails.
 */
#include "velmor/crypto/wallet.h"

#include <gtest/gtest.h>

#include "test_data.h"
#include "velmor/crypto/phrase.h"

namespace velmor::crypto {
namespace {

using testing::hex_array;
using testing::shared_vectors;
using testing::vector_rows;

constexpr std::string_view kAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

// Reads the salt from vectors.json so the library's default can be compared with it.
std::string salt() { return shared_vectors("vectors.json")["phraseSalt"]; }

TEST(DeriveKey, MatchesSharedVectors) {
  // The library default must equal the shared salt, or every derive_key vector below would
  // disagree.
  EXPECT_EQ(salt(), kDefaultPhraseSalt);
  for (const auto& row : vector_rows("deriveKey")) {
    EXPECT_EQ(*derive_key(row["password"].get<std::string>()), row["phraseKey"]) << row["password"];
  }
}

TEST(DeriveKey, DependsOnTheSalt) {
  // Another salt of the same length, so only the salt's content differs.
  EXPECT_NE(*derive_key("password"), *derive_key("password", "$2a$10$AnotherSaltOfTheSameSize0u"));
}

TEST(GenerateWallet, MatchesSharedVectors) {
  for (const auto& row : vector_rows("wallets")) {
    const Result<KeyPair> key_pair =
        generate_wallet(row["phrase"].get<std::string>(), row["index"].get<std::uint32_t>());
    ASSERT_TRUE(key_pair) << key_pair.error();
    EXPECT_EQ(key_pair->private_key_hex(), row["privateKey"]) << row["phrase"] << " / " << row["index"];
    EXPECT_EQ(key_pair->public_key_hex(), row["publicKey"]) << row["phrase"] << " / " << row["index"];
  }
}

TEST(GenerateWallet, FailsForInvalidPhrasesAndHardenedIndexes) {
  EXPECT_FALSE(generate_wallet("abandon abandon abandon"));
  EXPECT_FALSE(generate_wallet(std::string(kAbout) + " abandon"));
  // 0x80000000 (2^31) fails, while 0x7fffffff succeeds, so the largest accepted index is 2^31 - 1.
  EXPECT_FALSE(generate_wallet(kAbout, 0x80000000));
  EXPECT_TRUE(generate_wallet(kAbout, 0x7fffffff));
}

TEST(EncryptedPhrase, MatchesSharedVectors) {
  for (const auto& row : vector_rows("phrases")) {
    const std::string password = row["password"], phrase = row["phrase"];
    // A fixed IV from the vector makes the encryption deterministic and comparable.
    EXPECT_EQ(*encrypt_phrase(phrase, password, hex_array<16>(row["iv"].get<std::string>()), salt()),
              row["encryptedSeedPhrase"]);
    EXPECT_EQ(*decrypt_phrase(row["encryptedSeedPhrase"].get<std::string>(), password, salt()), phrase);
  }
}

TEST(GetWallet, OpensTheStoredPhraseOnlyWithItsPassword) {
  const std::string stored = *encrypt_phrase(kAbout, "correct horse");
  // Without an IV argument, two encryptions of the same phrase differ, so stored texts cannot be
  // compared to find equal phrases.
  EXPECT_NE(stored, *encrypt_phrase(kAbout, "correct horse"));

  const Result<KeyPair> key_pair = get_wallet("correct horse", stored);
  ASSERT_TRUE(key_pair) << key_pair.error();
  EXPECT_EQ(key_pair->public_key_hex(), generate_wallet(kAbout)->public_key_hex());

  // Near misses: a trailing space, a different case, empty, and a longer password.
  for (const char* wrong : {"correct horse ", "Correct horse", "", "correct horse battery staple"}) {
    EXPECT_FALSE(get_wallet(wrong, stored)) << wrong;
  }
  // Cutting 32 characters damages the stored ciphertext, so decryption must fail.
  EXPECT_FALSE(get_wallet("correct horse", stored.substr(0, stored.size() - 32)));
  EXPECT_FALSE(get_wallet("correct horse", "not an encrypted phrase"));
}

TEST(GetWallet, FailsWhenTheStoredTextIsNotAPhrase) {
  // Decryption succeeds here, so the failure has to come from checking the decrypted text as a
  // phrase.
  EXPECT_FALSE(get_wallet("pw", *encrypt_phrase("not a seed phrase at all", "pw")));
}

TEST(AliasIndex, TakesTheSecondToTenthDigits) {
  for (const auto& row : vector_rows("aliasIndex")) {
    EXPECT_EQ(alias_index(std::stoull(row["millis"].get<std::string>())), row["derivePath"].get<std::uint32_t>())
        << row["millis"];
  }
  const std::uint32_t now = alias_index_now();
  // A nine-digit index is at most 999,999,999, which is below 10^9.
  EXPECT_LT(now, 1'000'000'000u);
}

}  // namespace
}  // namespace velmor::crypto
