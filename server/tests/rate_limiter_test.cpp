/*
 * Checks RateLimiter with explicit times. take spends one attempt of a key and fails when none is
 * left, while allows only asks, and each key has its own budget. With 3 attempts per 60 seconds,
 * one attempt comes back every 20 seconds, and a long pause refills the budget only up to 3.
 */
#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

using std::chrono::seconds;

TEST(RateLimiterTest, SpendsAndRegainsAttemptsPerKey) {
  RateLimiter limiter;
  const RateLimit limit{3, seconds(60)};
  // Times are passed in, starting an hour past the clock's epoch, so the test never waits.
  const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("a", limit, start));
  EXPECT_FALSE(limiter.take("a", limit, start));
  EXPECT_FALSE(limiter.allows("a", limit, start + seconds(19)));
  EXPECT_TRUE(limiter.take("b", limit, start));

  // One attempt comes back every 20 seconds, up to the capacity.
  EXPECT_TRUE(limiter.allows("a", limit, start + seconds(20)));
  EXPECT_TRUE(limiter.take("a", limit, start + seconds(20)));
  EXPECT_FALSE(limiter.take("a", limit, start + seconds(21)));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("a", limit, start + seconds(3600)));
  EXPECT_FALSE(limiter.take("a", limit, start + seconds(3600)));
}

}  // namespace
}  // namespace velmor::server
