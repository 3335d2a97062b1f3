/*
 * Checks the TOTP helpers against the RFC 6238 vectors: base32 encoding and decoding of the shared
 * secret, six-digit codes per time step, matching that allows one step of clock drift and refuses
 * malformed codes, and the generation of secrets and otpauth URIs. Each test stands alone and
 * calls only free functions.
 */
#include "totp.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

// RFC 6238 appendix B, SHA-1, with the last 6 of its 8 digits.
const std::string kRfcSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";  // "12345678901234567890"

TEST(TotpTest, Base32RoundTripsAndRejectsOtherCharacters) {
  const std::vector<std::uint8_t> bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
                                        '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
  EXPECT_EQ(base32_encode(bytes), kRfcSecret);
  EXPECT_EQ(base32_decode(kRfcSecret), bytes);
  // Decoding ignores case, so lower-case letters give the same bytes.
  EXPECT_EQ(base32_decode("gezdgnbvgy3tqojqgezdgnbvgy3tqojq"), bytes);
  // Trailing '=' padding is accepted; the five characters MZXW6 carry 25 bits, enough for the 24
  // bits of "foo".
  EXPECT_EQ(base32_decode("MZXW6==="), (std::vector<std::uint8_t>{'f', 'o', 'o'}));
  // 1 and 8 lie outside the base32 alphabet, and an inner space is not skipped.
  for (const char* bad : {"GEZ1", "GEZ DG", "GEZ8"}) EXPECT_EQ(base32_decode(bad), std::nullopt) << bad;
}

TEST(TotpTest, CodesMatchTheRfcVectors) {
  const struct {
    std::int64_t time;
    const char* code;
  } cases[] = {{59, "287082"},         {1111111109, "081804"}, {1111111111, "050471"},
               {1234567890, "005924"}, {2000000000, "279037"}, {20000000000, "353130"}};
  const auto secret = *base32_decode(kRfcSecret);
  for (const auto& [time, code] : cases) {
    // totp_code takes a step count rather than a time, so the time is divided first; match_totp
    // answers with the step that matched.
    EXPECT_EQ(totp_code(secret, time / kTotpStepSeconds), code) << time;
    EXPECT_EQ(match_totp(kRfcSecret, code, time), time / kTotpStepSeconds) << time;
  }
}

TEST(TotpTest, AcceptsOneStepEitherSideOnly) {
  const std::int64_t time = 1111111111;
  const auto step = time / kTotpStepSeconds;
  // A code still matches one step later or earlier; two steps away it is refused.
  EXPECT_EQ(match_totp(kRfcSecret, "050471", time + 30), step);
  EXPECT_EQ(match_totp(kRfcSecret, "050471", time - 30), step);
  EXPECT_EQ(match_totp(kRfcSecret, "050471", time + 60), std::nullopt);
  EXPECT_EQ(match_totp(kRfcSecret, "050471", time - 60), std::nullopt);
  // Codes must be exactly six digits: empty, five, seven, a letter or a leading space all fail.
  for (const char* bad : {"", "05047", "0504711", "05047a", " 50471"}) {
    EXPECT_EQ(match_totp(kRfcSecret, bad, time), std::nullopt) << bad;
  }
}

TEST(TotpTest, FreshSecretsAndTheirAddress) {
  const auto secret = generate_totp_secret();
  // 32 base32 characters decode to 20 bytes, the key length of the RFC's SHA-1 vectors.
  EXPECT_EQ(secret.size(), 32u);
  EXPECT_EQ(base32_decode(secret)->size(), 20u);
  EXPECT_NE(secret, generate_totp_secret());
  // Issuer and account are percent-encoded, space as %20 and @ as %40, and the issuer is repeated
  // as a query parameter.
  EXPECT_EQ(totp_uri("Velmor Mail", "a.b@velmor.test", "ABC"),
            "otpauth://totp/Velmor%20Mail:a.b%40velmor.test?secret=ABC&issuer=Velmor%20Mail&algorithm=SHA1&digits=6"
            "&period=30");
}

}  // namespace
}  // namespace velmor::server
