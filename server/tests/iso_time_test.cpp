/*
 * Checks that parse_iso_time turns ISO 8601 text with Z or a numeric offset into Unix seconds,
 * dropping fractional seconds and accepting missing seconds, and that iso_time output parses back
 * unchanged.
 */
#include "iso_time.h"

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

// Offsets are subtracted to reach UTC: +02:00 gives 1738310700 - 7200 = 1738303500; text without
// any zone is refused.
TEST(ParseIsoTimeTest, ReadsTheFormsBrowsersWrite) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      {"2025-01-31T08:05:00.000Z", 1738310700},
      {"2025-01-31T08:05:00Z", 1738310700},
      {"2025-01-31T08:05Z", 1738310700},
      {"2025-01-31T08:05:00.123456Z", 1738310700},
      {"2025-01-31T08:05:00+02:00", 1738303500},
      {"2025-01-31T08:05:00-05:30", 1738330500},
      {"2025-01-31T08:05:00", std::nullopt},
      {"2025-01-31", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const auto& [text, seconds] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_iso_time(text), seconds);
  }
  EXPECT_EQ(parse_iso_time(iso_time(1738310700)), 1738310700);
}

}  // namespace
}  // namespace velmor::server
