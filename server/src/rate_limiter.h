// Token buckets per key ("sign-in 127.0.0.1", "sign-in-failure alice", ...): each key may spend
// `capacity` attempts at once and regains them at capacity per `window`. Kept in memory: a restart
// forgets them.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmor::server {

struct RateLimit {
  double capacity = 0;
  std::chrono::seconds window{60};
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // Spends one attempt of the key; false (and nothing spent) when none is left.
  bool take(const std::string& key, const RateLimit& limit, Clock::time_point now = Clock::now());
  // Whether the key has an attempt left, without spending it.
  bool allows(const std::string& key, const RateLimit& limit, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };

  Bucket& refill(const std::string& key, const RateLimit& limit, Clock::time_point now);
  void forget_full_buckets(Clock::time_point now);

  // Beyond this many keys, buckets that have refilled completely are dropped.
  static constexpr std::size_t kPruneAbove = 10000;

  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::seconds longest_window_{0};
};

}  // namespace velmor::server
