// Plain text taken from message bodies, for list previews and the search index.
#pragma once

#include <string>
#include <string_view>

namespace velmor::server {

// The visible text of an HTML body: tags, comments, style and script contents dropped, the common
// entities decoded, runs of white space joined into one space.
std::string plain_text(std::string_view html);

// At most max_characters code points of the text, cut on a character boundary.
std::string leading_characters(std::string_view text, std::size_t max_characters);

}  // namespace velmor::server
