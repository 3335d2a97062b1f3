#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

// Unix seconds as an ISO 8601 UTC date-time with milliseconds: "2025-01-31T08:05:00.000Z".
std::string iso_time(std::int64_t unix_seconds);

// Whether the text is an ISO 8601 date-time as browsers write them: "YYYY-MM-DDTHH:MM", optional
// ":SS" and fraction, and "Z" or an offset "+HH:MM".
bool is_iso_time(std::string_view text);

// The Unix seconds of a text that is_iso_time accepts (fractions dropped); nullopt for any other text.
std::optional<std::int64_t> parse_iso_time(std::string_view text);

// The current Unix time in seconds.
std::int64_t unix_now();

}  // namespace velmor::server
