/*
 * Checks password storage: a digest is hashed into an Argon2id PHC string with a fresh salt,
 * verified against it, and hashes made at a lower cost are flagged for rehashing.
 */
#include "password_hash.h"

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

const std::string kDigest = "e66860546f18cdbbcd86b35e18b525bffc67f772c650cedfe3ff7a0026fa1dee";

TEST(PasswordHashTest, StoresAnArgon2idPhcStringOfTheDigest) {
  const auto hash = hash_password(kDigest);
  // The prefix pins the algorithm version and the default cost parameters.
  EXPECT_TRUE(hash.starts_with("$argon2id$v=19$m=19456,t=2,p=1$")) << hash;
  EXPECT_EQ(hash.find(kDigest), std::string::npos);
  EXPECT_NE(hash, hash_password(kDigest));  // a fresh salt each time
  EXPECT_TRUE(verify_password(hash, kDigest));
  // A wrong digest and a malformed stored hash both verify as false.
  EXPECT_FALSE(verify_password(hash, std::string(64, '0')));
  EXPECT_FALSE(verify_password("not a hash", kDigest));
}

TEST(PasswordHashTest, AsksForARehashWhenTheCostRises) {
  // A cost below the default; its hash still verifies but needs a rehash, while a default-cost
  // hash does not.
  const PasswordHashCost cheaper{1, 8u * 1024 * 1024};
  const auto old_hash = hash_password(kDigest, cheaper);
  EXPECT_TRUE(verify_password(old_hash, kDigest));
  EXPECT_TRUE(password_needs_rehash(old_hash));
  EXPECT_FALSE(password_needs_rehash(hash_password(kDigest)));
}

}  // namespace
}  // namespace velmor::server
