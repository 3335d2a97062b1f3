/*
 * Tests hierarchical key derivation against the published BIP-32 vectors in bip32.json and against
 * a published account key for a phrase at m/44'/60'/0'/0/0. It also checks that malformed paths
 * are refused. Finally, it checks that seeds shorter than 16 or longer than 64 bytes are refused.
 */
#include "velmor/crypto/hd_key.h"

#include <gtest/gtest.h>

#include "test_data.h"
#include "velmor/crypto/encoding.h"
#include "velmor/crypto/phrase.h"

namespace velmor::crypto {
namespace {

TEST(HdKey, DerivesEveryChainOfThePublishedVectors) {
  for (const auto& vector : testing::shared_vectors("bip32.json")) {
    const Result<ExtendedKey> master = master_key(testing::hex_bytes(vector["seed"].get<std::string>()));
    ASSERT_TRUE(master);
    for (const auto& chain : vector["chains"]) {
      const Result<ExtendedKey> key = derive_path(*master, chain["path"].get<std::string>());
      ASSERT_TRUE(key) << chain["path"];
      // Each chain's private and public extended keys must match the vector's strings.
      EXPECT_EQ(serialize_xprv(*key), chain["xprv"]) << chain["path"];
      EXPECT_EQ(serialize_xpub(*key), chain["xpub"]) << chain["path"];
    }
  }
}

TEST(HdKey, DerivesThePublishedAccountKeyOfAPhrase) {
  // ethers' documentation: this phrase's key at m/44'/60'/0'/0/0.
  const Result<Bytes> seed =
      phrase_to_seed("announce room limb pattern dry unit scale effort smooth jazz weasel alcohol");
  const Result<ExtendedKey> key = derive_path(*master_key(*seed), "m/44'/60'/0'/0/0");
  ASSERT_TRUE(key);
  EXPECT_EQ(to_hex(key->private_key), "1da8fcd0e8311a8aac9be33faab2dcf163b76793604679f71a5e254454134a58");
}

TEST(HdKey, RejectsMalformedPaths) {
  const Result<ExtendedKey> master = master_key(testing::hex_bytes("009e604a6e419cd6a010ed980eea3d8a"));
  // Refused forms include an empty path, a wrong root, empty segments, non-decimal or negative
  // numbers, 2^31 written without a hardened mark, a trailing slash and a doubled apostrophe.
  for (const char* path : {"", "n/0", "m/", "m//0", "m/x", "m/0x", "m/-1", "m/2147483648", "m/1'/", "0/1", "m/0''"}) {
    EXPECT_FALSE(derive_path(*master, path)) << path;
  }
  EXPECT_TRUE(derive_path(*master, "m"));
  // h, H and ' all mark a hardened step, and 2147483647 (2^31 − 1) is the largest index accepted.
  EXPECT_TRUE(derive_path(*master, "m/2147483647h/0H/1'"));
}

TEST(HdKey, RejectsSeedsOfTheWrongSize) {
  // 15 bytes is one below the smallest seed size accepted, and 65 is one above the largest.
  EXPECT_FALSE(master_key(Bytes(15)));
  EXPECT_FALSE(master_key(Bytes(65)));
}

}  // namespace
}  // namespace velmor::crypto
