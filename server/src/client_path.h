#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

// Maps a request path (still percent-encoded, starting with '/') to a file path relative to the client
// directory, e.g. "/assets/index-x.js" to "assets/index-x.js". Each segment is percent-decoded once.
// nullopt when the path cannot name a file there: no segment at all ("/"), an empty segment ("//", a
// trailing '/'), "." or "..", a malformed escape, or a decoded slash, backslash, NUL or other control
// character. Pure: the file system is not consulted, so symlinks are the caller's to check.
std::optional<std::string> client_file_path(std::string_view url_path);

}  // namespace velmor::server
