#pragma once

// Which addresses the host will hand to the system's default handler. The page's own script
// already filters link clicks; this is the check the host applies to whatever the page sends.

#include <array>
#include <string>
#include <string_view>

#include "result.h"

namespace velmor::host {

inline constexpr std::array<std::string_view, 4> kOpenSchemes{"http", "https", "mailto", "tel"};

// Accepts an absolute address whose scheme (any case) is in kOpenSchemes: http and https with a
// host, mailto and tel with something after the colon. Spaces, control characters and malformed
// escapes are refused. Returns the address unchanged, or why it was refused; the reason names at
// most the scheme, never the address.
Result<std::string> checked_open_address(std::string_view address);

}  // namespace velmor::host
