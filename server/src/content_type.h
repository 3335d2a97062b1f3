#pragma once

#include <string_view>

namespace velmor::server {

// The Content-Type for a file of the client's build, chosen by its extension (case-insensitive);
// "application/octet-stream" for anything unknown.
std::string_view content_type_for(std::string_view file_name);

}  // namespace velmor::server
