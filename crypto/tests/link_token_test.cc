/*
 * Tests link tokens, which are base64 of a JSON object with string fields key, from and to.
 * decipher_key must read back what encode_link_token writes and ignore anything after the last
 * '}'. It must refuse bad base64, text that is not an object, missing fields and non-string
 * values.
 */
#include "velmor/crypto/link_token.h"

#include <gtest/gtest.h>

#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

std::string base64_of(std::string_view text) { return to_base64(to_bytes(text)); }

TEST(LinkToken, ReadsWhatTheServiceWrites) {
  const LinkToken token{"c0ffee42", "alice@velmor.test", "bob@example.org"};
  EXPECT_EQ(*decipher_key(encode_link_token(token)), token);
}

TEST(LinkToken, IgnoresAnythingAfterTheLastBrace) {
  const std::string json = R"({"key":"k1","from":"a@velmor.test","to":"b@x.org"})";
  for (const char* suffix : {"", "\n", "garbage", "\x01\x02"}) {
    // Whatever follows the closing brace is dropped before the JSON is parsed.
    const Result<LinkToken> token = decipher_key(base64_of(json + suffix));
    ASSERT_TRUE(token) << suffix;
    EXPECT_EQ(token->key, "k1");
    EXPECT_EQ(token->to, "b@x.org");
  }
}

TEST(LinkToken, RejectsWhatIsNotAToken) {
  // "[1, 2]}" ends in a brace but is not an object, and the last case never closes its object.
  for (const std::string& bad : std::vector<std::string>{
           "%%%", base64_of("no json"), base64_of("[1, 2]}"), base64_of(R"({"key":"k","from":"a"})"),
           base64_of(R"({"key":1,"from":"a","to":"b"})"), base64_of(R"({"key":"k", "from":"a", "to":"b")")}) {
    EXPECT_FALSE(decipher_key(bad)) << bad;
  }
}

}  // namespace
}  // namespace velmor::crypto
