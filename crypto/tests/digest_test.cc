#include "velmor/crypto/digest.h"

#include <gtest/gtest.h>

#include "test_data.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

TEST(HashSha256, MatchesSharedVectors) {
  for (const auto& row : testing::vector_rows("sha256")) {
    EXPECT_EQ(hash_sha256(row["text"].get<std::string>()), row["digest"]) << row["text"];
  }
}

TEST(Keccak256, IsKeccakNotSha3) {
  // Published digests of the empty input: Keccak-256, which differs from SHA3-256 (a7ffc6f8...).
  EXPECT_EQ(to_hex(keccak256({})), "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
}

}  // namespace
}  // namespace velmor::crypto
