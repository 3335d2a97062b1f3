#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmor::crypto {

inline constexpr std::size_t kEnglishWordCount = 2048;

// The BIP-39 English word list, in its order (sorted, so it can be searched by bisection).
extern const std::array<std::string_view, kEnglishWordCount> kEnglishWords;

}  // namespace velmor::crypto
