/*
 * take and allows both lock the mutex and then call refill, which creates the key's bucket or tops
 * it up. take first prunes the map once it holds more than kPruneAbove keys, then spends one token
 * if a whole one is left.
 */
#include "rate_limiter.h"

#include <algorithm>

namespace velmor::server {

// Callers must hold mutex_. A new key starts full, with capacity tokens. An existing bucket gains
// capacity / window tokens per second, capped at capacity: with capacity 5 and a 60-second window,
// 30 idle seconds give back 2.5 tokens. longest_window_ keeps the widest window seen, for pruning.
RateLimiter::Bucket& RateLimiter::refill(const std::string& key, const RateLimit& limit, Clock::time_point now) {
  longest_window_ = std::max(longest_window_, limit.window);
  auto [found, added] = buckets_.try_emplace(key, Bucket{limit.capacity, now});
  Bucket& bucket = found->second;
  if (!added) {
    const std::chrono::duration<double> elapsed = now - bucket.updated;
    const double per_second = limit.capacity / static_cast<double>(limit.window.count());
    bucket.tokens = std::min(limit.capacity, bucket.tokens + elapsed.count() * per_second);
    bucket.updated = now;
  }
  return bucket;
}

void RateLimiter::forget_full_buckets(Clock::time_point now) {
  // A bucket untouched for the longest window is full again, the same as no bucket at all.
  std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.updated >= longest_window_; });
}

bool RateLimiter::take(const std::string& key, const RateLimit& limit, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Pruning runs before refill, so if the current key's bucket is dropped it is simply created
  // again, full.
  if (buckets_.size() > kPruneAbove) forget_full_buckets(now);
  Bucket& bucket = refill(key, limit, now);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

bool RateLimiter::allows(const std::string& key, const RateLimit& limit, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Even without spending, this refills and stores the bucket, and creates it if the key is new.
  return refill(key, limit, now).tokens >= 1;
}

}  // namespace velmor::server
