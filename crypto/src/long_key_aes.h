#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmor::crypto {

// AES with the key schedule generalised to any key length of 16 bytes or more, as the other
// clients of the service expand password keys longer than 32 bytes. With Nk = length / 4 words,
// possibly fractional:
// - Nk + 6 rounds, that is ceil(Nk) + 5 full rounds and the final one;
// - (Nk + 7) * 4 schedule words: the key words (the last one zero-filled), then each word the
//   previous one, rotated, substituted and mixed with the round constant where the index is a
//   whole multiple of Nk, substituted where it is a whole multiple plus 4 (for Nk > 6), and
//   xored with the word Nk places back, which exists only when Nk is whole;
// - round-key words past the end of the schedule are zero.
// For 16, 24 and 32 bytes this is standard AES. Decryption is the exact inverse of encryption.
class LongKeyAes {
 public:
  static constexpr std::size_t kBlockSize = 16;
  using Block = std::array<std::uint8_t, kBlockSize>;

  // Requires key.size() >= 16.
  explicit LongKeyAes(std::span<const std::uint8_t> key);
  ~LongKeyAes();
  LongKeyAes(const LongKeyAes&) = delete;
  LongKeyAes& operator=(const LongKeyAes&) = delete;

  void encrypt_block(Block& block) const;
  void decrypt_block(Block& block) const;

 private:
  std::size_t full_rounds_;
  // Round keys as bytes, 16 per round, in the order the state is laid out.
  std::vector<std::uint8_t> round_keys_;
};

}  // namespace velmor::crypto
