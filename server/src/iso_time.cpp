/*
 * Converts between Unix seconds and ISO 8601 text: iso_time formats in UTC, is_iso_time checks
 * each fixed position and then the optional tail, and parse_iso_time reads digits unchecked
 * because it runs only after is_iso_time has accepted the text.
 */
#include "iso_time.h"

#include <chrono>
#include <ctime>

namespace velmor::server {

namespace {

// Whether the `count` characters at `at` are digits whose number lies in [min, max].
bool digits(std::string_view text, std::size_t at, std::size_t count, int min, int max) {
  // Running past the end counts as a mismatch, so short text fails instead of being read out of
  // range.
  if (at + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return value >= min && value <= max;
}

bool at_is(std::string_view text, std::size_t at, char c) { return at < text.size() && text[at] == c; }

}  // namespace

std::string iso_time(std::int64_t unix_seconds) {
  const std::time_t time = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
  return text;
}

bool is_iso_time(std::string_view text) {
  if (!digits(text, 0, 4, 0, 9999) || !at_is(text, 4, '-') || !digits(text, 5, 2, 1, 12) || !at_is(text, 7, '-') ||
      !digits(text, 8, 2, 1, 31) || !at_is(text, 10, 'T') || !digits(text, 11, 2, 0, 23) || !at_is(text, 13, ':') ||
      !digits(text, 14, 2, 0, 59)) {
    return false;
  }
  std::size_t at = 16;
  if (at_is(text, at, ':')) {
    // An upper bound of 60 admits a leap second.
    if (!digits(text, at + 1, 2, 0, 60)) return false;
    at += 3;
    if (at_is(text, at, '.')) {
      std::size_t end = at + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      // A dot must be followed by at least one digit.
      if (end == at + 1) return false;
      at = end;
    }
  }
  // Z must be the last character; anything after it fails.
  if (at_is(text, at, 'Z')) return at + 1 == text.size();
  if (at_is(text, at, '+') || at_is(text, at, '-')) {
    return digits(text, at + 1, 2, 0, 23) && at_is(text, at + 3, ':') && digits(text, at + 4, 2, 0, 59) &&
           at + 6 == text.size();
  }
  return false;
}

std::optional<std::int64_t> parse_iso_time(std::string_view text) {
  if (!is_iso_time(text)) return std::nullopt;
  const auto number = [text](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  std::tm parts{};
  parts.tm_year = number(0, 4) - 1900;
  parts.tm_mon = number(5, 2) - 1;
  parts.tm_mday = number(8, 2);
  parts.tm_hour = number(11, 2);
  parts.tm_min = number(14, 2);
  std::size_t at = 16;
  // Position 16 exists here, since is_iso_time found ':', 'Z' or a sign there.
  if (text[at] == ':') {
    parts.tm_sec = number(at + 1, 2);
    at += 3;
    while (at < text.size() && (text[at] == '.' || (text[at] >= '0' && text[at] <= '9'))) ++at;
  }
  // timegm reads the fields as UTC; the offset is applied afterwards.
  std::int64_t seconds = timegm(&parts);
  if (text[at] != 'Z') {
    // An offset of "+02:00" is 7200 seconds and is subtracted, so 10:00+02:00 becomes 08:00 UTC.
    const int offset = (number(at + 1, 2) * 60 + number(at + 4, 2)) * 60;
    seconds += text[at] == '+' ? -offset : offset;
  }
  return seconds;
}

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace velmor::server
