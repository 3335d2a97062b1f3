/*
 * Implements AES block encryption and decryption for keys of 16 bytes or more, with the
 * generalised key schedule the header describes. The S-box, its inverse and the GF(2^8) arithmetic
 * are computed at compile time. The constructor expands the key into per-round 16-byte keys, and
 * the block methods apply the standard round steps to a column-major state in forward or reverse
 * order.
 */
#include "long_key_aes.h"

#include <stdexcept>

#include "velmor/crypto/bytes.h"

namespace velmor::crypto {
namespace {

// Multiplies by x in GF(2^8). When the top bit is shifted out, it is reduced by xoring 0x1B.
constexpr std::uint8_t xtime(std::uint8_t x) {
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

// Shift-and-add multiplication: for each set bit of b, xor in a times that power of x.
constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return product;
}

constexpr std::uint8_t rotate_left(std::uint8_t x, int n) {
  return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// The S-box from its definition: the multiplicative inverse in GF(2^8), then the affine map.
constexpr std::array<std::uint8_t, 256> make_sbox() {
  std::array<std::uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    std::uint8_t inverse = 0;
    // Finds the inverse by trying every y. Zero has no inverse and stays 0, which is why box[0] is
    // 0x63.
    for (int y = 1; y < 256 && x != 0; ++y) {
      if (multiply(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
        inverse = static_cast<std::uint8_t>(y);
        break;
      }
    }
    box[x] = static_cast<std::uint8_t>(inverse ^ rotate_left(inverse, 1) ^ rotate_left(inverse, 2) ^
                                       rotate_left(inverse, 3) ^ rotate_left(inverse, 4) ^ 0x63);
  }
  return box;
}

constexpr std::array<std::uint8_t, 256> invert(const std::array<std::uint8_t, 256>& box) {
  std::array<std::uint8_t, 256> inverse{};
  // Works only because the S-box is a permutation, so every output byte gets exactly one preimage.
  for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<std::uint8_t>(x);
  return inverse;
}

constexpr std::array<std::uint8_t, 256> kSbox = make_sbox();
constexpr std::array<std::uint8_t, 256> kInverseSbox = invert(kSbox);
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xED);

// Round constants by the index of the schedule's whole multiple; 0 is never used.
constexpr std::array<std::uint8_t, 11> kRoundConstants = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10,
                                                          0x20, 0x40, 0x80, 0x1B, 0x36};

std::uint32_t sub_word(std::uint32_t w) {
  return (std::uint32_t{kSbox[w >> 24]} << 24) | (std::uint32_t{kSbox[(w >> 16) & 0xFF]} << 16) |
         (std::uint32_t{kSbox[(w >> 8) & 0xFF]} << 8) | std::uint32_t{kSbox[w & 0xFF]};
}

// Rotates one byte to the left, so 0xAABBCCDD becomes 0xBBCCDDAA.
std::uint32_t rot_word(std::uint32_t w) { return (w << 8) | (w >> 24); }

// The state is column-major, as the block's bytes come: byte 4c + r is row r of column c.
using State = LongKeyAes::Block;

void sub_bytes(State& s, const std::array<std::uint8_t, 256>& box) {
  for (auto& b : s) b = box[b];
}

void shift_rows(State& s) {
  const State t = s;
  // Row r is rotated left by r columns. For row 1, column 0 takes column 1's byte.
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 4; ++c) s[4 * c + r] = t[4 * ((c + r) % 4) + r];
}

void inverse_shift_rows(State& s) {
  const State t = s;
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 4; ++c) s[4 * ((c + r) % 4) + r] = t[4 * c + r];
}

void mix_columns(State& s) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t* col = &s[4 * c];
    const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    // xtime(a) ^ a is 3a, so each output row is the matrix row 2 3 1 1, rotated.
    col[0] = static_cast<std::uint8_t>(xtime(a0) ^ xtime(a1) ^ a1 ^ a2 ^ a3);
    col[1] = static_cast<std::uint8_t>(a0 ^ xtime(a1) ^ xtime(a2) ^ a2 ^ a3);
    col[2] = static_cast<std::uint8_t>(a0 ^ a1 ^ xtime(a2) ^ xtime(a3) ^ a3);
    col[3] = static_cast<std::uint8_t>(xtime(a0) ^ a0 ^ a1 ^ a2 ^ xtime(a3));
  }
}

void inverse_mix_columns(State& s) {
  for (int c = 0; c < 4; ++c) {
    std::uint8_t* col = &s[4 * c];
    const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    // These multiply by the inverse matrix rows 14 11 13 9, so this exactly undoes mix_columns.
    col[0] = multiply(a0, 14) ^ multiply(a1, 11) ^ multiply(a2, 13) ^ multiply(a3, 9);
    col[1] = multiply(a0, 9) ^ multiply(a1, 14) ^ multiply(a2, 11) ^ multiply(a3, 13);
    col[2] = multiply(a0, 13) ^ multiply(a1, 9) ^ multiply(a2, 14) ^ multiply(a3, 11);
    col[3] = multiply(a0, 11) ^ multiply(a1, 13) ^ multiply(a2, 9) ^ multiply(a3, 14);
  }
}

}  // namespace

LongKeyAes::LongKeyAes(std::span<const std::uint8_t> key) {
  const std::size_t length = key.size();
  if (length < 16) throw std::invalid_argument("AES key shorter than 16 bytes");
  // Example with a 17-byte key: key_words = 5, schedule_words = 45, full_rounds_ = 10 and
  // round_key_words = 48. Words 45 to 47 stay zero, and because 17 is not a multiple of 4 the "Nk
  // places back" term is 0. A 16-byte key gives 4, 44, 9 and 44: standard AES-128.
  const std::size_t key_words = (length + 3) / 4;
  const std::size_t schedule_words = length + 28;
  full_rounds_ = key_words + 5;
  const std::size_t round_key_words = 4 * (full_rounds_ + 2);

  std::vector<std::uint32_t, WipingAllocator<std::uint32_t>> w(round_key_words, 0);
  // Packs the key big-endian into words. A final partial word keeps zeros in its low bytes.
  for (std::size_t i = 0; i < length; ++i) w[i / 4] |= std::uint32_t{key[i]} << (24 - 8 * (i % 4));

  // In quarter words, i is a whole multiple of Nk when 4i is a multiple of the byte length.
  for (std::size_t i = key_words; i < schedule_words; ++i) {
    std::uint32_t t = w[i - 1];
    // Example with 32 bytes: i = 8 gives 32 % 32 = 0, so rotate, substitute and round constant 1.
    // i = 12 gives 48 % 32 = 16, so substitute only.
    if ((4 * i) % length == 0) {
      t = sub_word(rot_word(t)) ^ (std::uint32_t{kRoundConstants[4 * i / length]} << 24);
    } else if (length > 24 && (4 * i) % length == 16) {
      t = sub_word(t);
    }
    const std::uint32_t back = length % 4 == 0 ? w[i - length / 4] : 0;
    w[i] = back ^ t;
  }

  // Each word is written high byte first. Word j of a round then lands on column j of the
  // column-major state.
  round_keys_.resize(4 * round_key_words);
  for (std::size_t i = 0; i < round_key_words; ++i)
    for (std::size_t b = 0; b < 4; ++b) round_keys_[4 * i + b] = static_cast<std::uint8_t>(w[i] >> (24 - 8 * b));
}

LongKeyAes::~LongKeyAes() { secure_wipe(round_keys_.data(), round_keys_.size()); }

void LongKeyAes::encrypt_block(Block& block) const {
  auto add_round_key = [&](std::size_t round) {
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= round_keys_[16 * round + i];
  };
  // Initial key addition, then full_rounds_ full rounds, then a final round without MixColumns
  // using the last round key.
  add_round_key(0);
  for (std::size_t round = 1; round <= full_rounds_; ++round) {
    sub_bytes(block, kSbox);
    shift_rows(block);
    mix_columns(block);
    add_round_key(round);
  }
  sub_bytes(block, kSbox);
  shift_rows(block);
  add_round_key(full_rounds_ + 1);
}

void LongKeyAes::decrypt_block(Block& block) const {
  auto add_round_key = [&](std::size_t round) {
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= round_keys_[16 * round + i];
  };
  // Undoes encrypt_block step by step in reverse order, so the round keys are used from last to
  // first.
  add_round_key(full_rounds_ + 1);
  inverse_shift_rows(block);
  sub_bytes(block, kInverseSbox);
  for (std::size_t round = full_rounds_; round >= 1; --round) {
    add_round_key(round);
    inverse_mix_columns(block);
    inverse_shift_rows(block);
    sub_bytes(block, kInverseSbox);
  }
  add_round_key(0);
}

}  // namespace velmor::crypto
