/*
 * Converts UTF-8 text to its NFKD form with ICU. ASCII input is returned unchanged. Otherwise the
 * text goes UTF-8 → UTF-16 → normalised UTF-16 → UTF-8. Each ICU call is made twice: first with no
 * buffer to learn the needed length, then into a buffer of exactly that size.
 */
#include "nfkd.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

#include "velmor/crypto/bytes.h"

namespace velmor::crypto {
namespace {

using Utf16 = std::vector<UChar, WipingAllocator<UChar>>;

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

Result<std::string> nfkd(std::string_view utf8) {
  // Phrases are nearly always ASCII, which NFKD leaves as it is.
  if (is_ascii(utf8)) return std::string(utf8);

  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // This sizing call reports U_BUFFER_OVERFLOW_ERROR along with the needed length, so that status
  // counts as success here.
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return Error{"text is not UTF-8"};
  Utf16 source(static_cast<std::size_t>(length));
  // ICU calls do nothing if the incoming status is already a failure, so it must be reset before
  // the real call.
  status = U_ZERO_ERROR;
  // The buffer is exactly length units with no room for a terminator. ICU then reports only a
  // warning, which U_FAILURE does not treat as an error.
  u_strFromUTF8(source.data(), length, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return Error{"text is not UTF-8"};

  status = U_ZERO_ERROR;
  const UNormalizer2* normalizer = unorm2_getNFKDInstance(&status);
  if (U_FAILURE(status)) return Error{"Unicode normalisation is unavailable"};
  // Returns the number of UTF-16 units the normalised text needs, for sizing the next buffer.
  const int32_t normalized_length = unorm2_normalize(normalizer, source.data(), length, nullptr, 0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return Error{"Unicode normalisation failed"};
  Utf16 normalized(static_cast<std::size_t>(normalized_length));
  status = U_ZERO_ERROR;
  unorm2_normalize(normalizer, source.data(), length, normalized.data(), normalized_length, &status);
  if (U_FAILURE(status)) return Error{"Unicode normalisation failed"};

  status = U_ZERO_ERROR;
  int32_t out_length = 0;
  u_strToUTF8(nullptr, 0, &out_length, normalized.data(), normalized_length, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return Error{"Unicode normalisation failed"};
  // The string is sized to out_length, so it holds no extra terminator.
  std::string out(static_cast<std::size_t>(out_length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), out_length, nullptr, normalized.data(), normalized_length, &status);
  if (U_FAILURE(status)) return Error{"Unicode normalisation failed"};
  return out;
}

}  // namespace velmor::crypto
