// The cost of the password hash that every sign-in pays: argon2id of the digest at the service's
// parameters, hashed (sign-up, recovery, rehash) and verified (sign-in), one at a time.
#include <chrono>
#include <cstdio>
#include <string>

#include "password_hash.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const int rounds = argc > 1 ? std::stoi(argv[1]) : 20;
  const std::string digest = "e66860546f18cdbbcd86b35e18b525bffc67f772c650cedfe3ff7a0026fa1dee";
  const auto& cost = velmor::server::kPasswordHashCost;

  std::string hash;
  auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) hash = velmor::server::hash_password(digest);
  const std::chrono::duration<double, std::milli> hashing = Clock::now() - start;

  start = Clock::now();
  int verified = 0;
  for (int i = 0; i < rounds; ++i) verified += velmor::server::verify_password(hash, digest) ? 1 : 0;
  const std::chrono::duration<double, std::milli> verifying = Clock::now() - start;

  std::printf("argon2id t=%llu m=%zu KiB p=1, %d rounds\n", cost.ops, cost.memory_bytes / 1024, rounds);
  std::printf("hash:   %.1f ms each\n", hashing.count() / rounds);
  std::printf("verify: %.1f ms each (%d/%d verified)\n", verifying.count() / rounds, verified, rounds);
  return verified == rounds ? 0 : 1;
}
