/*
 * Decides whether an address may go to the system's default handler. It refuses empty text,
 * whitespace or control bytes, and anything GLib's strict parser rejects. The scheme, compared in
 * lowercase, must be in kOpenSchemes. http and https also need a host, and the other schemes need
 * a non-empty path. The accepted text is returned exactly as given.
 */
#include "link_policy.h"

#include <glib.h>

#include <algorithm>

#include "gobject_ptr.h"

namespace velmor::host {

Result<std::string> checked_open_address(std::string_view address) {
  if (address.empty()) return Error{"the address is empty"};
  const bool has_space_or_control = std::any_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte at or below 0x20 covers space and every C0 control. Bytes at 0x80 and above pass.
    return byte <= 0x20 || byte == 0x7f;
  });
  if (has_space_or_control) return Error{"the address contains spaces or control characters"};

  const std::string text(address);
  // Strict parsing: a relative address or a malformed escape leaves uri null.
  const GUriPtr uri{g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr)};
  if (!uri) return Error{"not an absolute address"};

  const GCharPtr scheme_lower{g_ascii_strdown(g_uri_get_scheme(uri.get()), -1)};
  const std::string_view scheme = scheme_lower.get();
  if (std::find(kOpenSchemes.begin(), kOpenSchemes.end(), scheme) == kOpenSchemes.end()) {
    return Error{"the scheme \"" + std::string(scheme) + "\" is not allowed"};
  }

  if (scheme == "http" || scheme == "https") {
    const char* host = g_uri_get_host(uri.get());
    if (host == nullptr || *host == '\0') return Error{"the address has no host"};
  } else if (*g_uri_get_path(uri.get()) == '\0') {
    return Error{"the address is empty after its scheme"};
  }
  return text;
}

}  // namespace velmor::host
