/*
 * Tests two AES-256-CBC text formats: one keyed by a key string, one by a password. Both write the
 * IV as 32 hex digits, a colon, then the hex ciphertext. Shared vector rows pin each format
 * exactly by supplying fixed IVs. The openssl command reads the key-string output as an outside
 * check. The remaining cases cover fresh IVs, password padding by UTF-16 length, long keys and the
 * refusal of damaged input.
 */
#include "velmor/crypto/aes_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_data.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

using testing::hex_array;

// 64 characters, of which the key-string format uses only the first 32, taken as raw bytes rather
// than decoded from hex.
constexpr std::string_view kPhraseKey = "232a7ca02849d97ae39893f138154ab160a852f6b32aab091edadd4f05535f73";

TEST(KeyStringFormat, MatchesSharedVectors) {
  for (const auto& row : testing::vector_rows("aesCbc")) {
    const std::string key = row["keyString"], text = row["text"], encrypted = row["encrypted"];
    // The row's IV makes encryption match the recorded text; decryption reads the IV back out of
    // that text.
    EXPECT_EQ(encrypt_aes256_cbc(text, key, hex_array<16>(row["iv"].get<std::string>())), encrypted) << key;
    const Result<std::string> decrypted = decrypt_aes256_cbc(encrypted, key);
    ASSERT_TRUE(decrypted) << decrypted.error();
    EXPECT_EQ(*decrypted, text);
  }
}

TEST(PasswordFormat, MatchesSharedVectors) {
  for (const auto& row : testing::vector_rows("aesPassword")) {
    const std::string password = row["password"], text = row["text"], encrypted = row["encrypted"];
    EXPECT_EQ(encrypt_aes256p(text, password, hex_array<16>(row["iv"].get<std::string>())), encrypted) << password;
    const Result<std::string> decrypted = decrypt_aes256p(encrypted, password);
    ASSERT_TRUE(decrypted) << password << ": " << decrypted.error();
    EXPECT_EQ(*decrypted, text);
  }
}

TEST(KeyStringFormat, OnlyTheFirst32CharactersCount) {
  const Iv iv{};
  const std::string full(kPhraseKey);
  // Characters past the 32nd change nothing, in either direction.
  EXPECT_EQ(encrypt_aes256_cbc("text", full, iv), encrypt_aes256_cbc("text", full.substr(0, 32), iv));
  EXPECT_EQ(*decrypt_aes256_cbc(encrypt_aes256_cbc("text", full.substr(0, 32)), full), "text");
}

TEST(KeyStringFormat, OpensslReadsWhatWeWrite) {
  const std::string text = "<p>Grüße, 世界</p>";
  const std::string encrypted = encrypt_aes256_cbc(text, kPhraseKey);
  // The text before the colon is the IV in hex and the text after it is the ciphertext.
  const std::size_t colon = encrypted.find(':');
  testing::TemporaryDirectory directory;
  const auto input = directory.path() / "ciphertext";
  {
    const Bytes ciphertext = testing::hex_bytes(encrypted.substr(colon + 1));
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(ciphertext.data()), static_cast<std::streamsize>(ciphertext.size()));
  }
  const testing::ProcessResult openssl =
      testing::run_process({"openssl", "enc", "-d", "-aes-256-cbc", "-K", to_hex(to_bytes(kPhraseKey.substr(0, 32))),
                            "-iv", encrypted.substr(0, colon), "-in", input.string()});
  ASSERT_EQ(openssl.exit_code, 0);
  EXPECT_EQ(openssl.out, text);
}

TEST(BothFormats, RoundTripWithFreshIvs) {
  for (const std::string& text :
       std::vector<std::string>{"", "a", "exactly sixteen!", "<p>Привет, 世界 🌍</p>", std::string(1000, 'x')}) {
    const std::string first = encrypt_aes256p(text, "пароль");
    // Each call draws a fresh IV, so two encryptions of the same text differ while both decrypt.
    EXPECT_NE(first, encrypt_aes256p(text, "пароль"));
    EXPECT_EQ(*decrypt_aes256p(first, "пароль"), text);
    EXPECT_EQ(*decrypt_aes256_cbc(encrypt_aes256_cbc(text, kPhraseKey), kPhraseKey), text);
  }
}

TEST(PasswordFormat, KeysLongerThan32BytesRoundTripAtEveryLength) {
  // "é" is one character but two bytes, so each one adds a byte to the padded key.
  for (std::size_t accents = 1; accents <= 32; ++accents) {
    std::string password;
    for (std::size_t i = 0; i < accents; ++i) password += "é";
    const std::string encrypted = encrypt_aes256p("text of two blocks, or nearly", password);
    EXPECT_EQ(*decrypt_aes256p(encrypted, password), "text of two blocks, or nearly") << accents;
  }
  const std::string hundred_characters(100, 'p');
  // A password well past 32 characters must also round-trip.
  EXPECT_EQ(*decrypt_aes256p(encrypt_aes256p("text", hundred_characters), hundred_characters), "text");
}

TEST(PasswordFormat, PadsTo32CharactersCountedAsBrowsersCount) {
  const Iv iv{};
  // Short ASCII passwords are padded with spaces; the padding is part of the key.
  EXPECT_EQ(encrypt_aes256p("text", "secret", iv), encrypt_aes256p("text", "secret" + std::string(26, ' '), iv));
  // A character outside the BMP counts two, as in UTF-16.
  EXPECT_EQ(encrypt_aes256p("text", "🔑", iv), encrypt_aes256p("text", "🔑" + std::string(30, ' '), iv));
}

TEST(BothFormats, FailCleanlyOnBadInput) {
  const std::string good = encrypt_aes256p("some text", "password");
  // good is "iv:ciphertext", so the IV is the first 32 characters and the ciphertext starts after
  // the colon at index 32.
  const std::string iv = good.substr(0, 32);
  const std::string ciphertext = good.substr(33);
  std::string flipped_last_block = good;
  // Changing the last hex digit alters the final ciphertext byte, on which decryption of the last
  // block depends.
  flipped_last_block.back() = flipped_last_block.back() == '0' ? '1' : '0';

  const struct {
    const char* what;
    std::string data;
    std::string password;
  } cases[] = {
      {"wrong password", good, "passw0rd"},
      {"missing colon", iv + ciphertext, "password"},
      {"damaged hex", iv + ":" + ciphertext.substr(0, ciphertext.size() - 1) + "g", "password"},
      {"odd-length hex", iv + ":" + ciphertext.substr(1), "password"},
      {"short IV", iv.substr(2) + ":" + ciphertext, "password"},
      {"empty ciphertext", iv + ":", "password"},
      {"partial block", iv + ":" + ciphertext.substr(2), "password"},
      {"changed last block", flipped_last_block, "password"},
      {"empty text", "", "password"},
  };
  // Each case must come back as an error, not as garbled text.
  for (const auto& c : cases) {
    const Result<std::string> result = decrypt_aes256p(c.data, c.password);
    EXPECT_FALSE(result) << c.what << " gave " << (result ? *result : "");
  }
}

TEST(KeyStringFormat, RejectsKeyStringsShorterThan32Characters) {
  // Encryption throws on a short key, while decryption reports the same problem as an error value.
  EXPECT_THROW(encrypt_aes256_cbc("text", "0123456789abcdef"), std::invalid_argument);
  EXPECT_FALSE(decrypt_aes256_cbc(encrypt_aes256_cbc("text", kPhraseKey), "0123456789abcdef"));
}

}  // namespace
}  // namespace velmor::crypto
