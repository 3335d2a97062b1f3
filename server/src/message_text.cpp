/*
 * Turns an HTML message body into its visible text in one left-to-right scan, and cuts text to a
 * number of UTF-8 code points. plain_text drops tags and comments, jumps over style and script
 * contents through skip_element, decodes the six entities in kEntities and joins white space;
 * leading_characters counts only lead bytes, so a cut never splits a multibyte character.
 */
#include "message_text.h"

#include <array>
#include <utility>

#include "address_names.h"

namespace velmor::server {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
    {"&nbsp;", " "},
}};

// Where the element's closing tag ends, for elements whose content is not text.
std::size_t skip_element(std::string_view html, std::size_t from, std::string_view name) {
  // Searching a lower-cased copy lets </STYLE> match as well as </style>; with no closing tag at
  // all, the rest of the body is taken as the element's content and skipped.
  const auto lower = ascii_lower(html);
  const auto close = lower.find("</" + std::string(name), from);
  if (close == std::string::npos) return html.size();
  const auto end = html.find('>', close);
  return end == std::string_view::npos ? html.size() : end + 1;
}

}  // namespace

std::string plain_text(std::string_view html) {
  std::string text;
  bool space = false;
  // A space is only owed once some text exists, and it is written just before the next visible
  // character, so leading and trailing white space and tags never leave a space at either end.
  const auto add_space = [&] { space = !text.empty(); };
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      if (html.substr(i, 4) == "<!--") {
        const auto end = html.find("-->", i + 4);
        i = end == std::string_view::npos ? html.size() : end + 3;
      } else {
        const auto end = html.find('>', i);
        // Up to six characters after '<' are enough to recognise style and script; "<Script
        // src=..." lowers to "script", and the skip then starts after that opening tag's '>'.
        const auto tag = ascii_lower(html.substr(i + 1, std::min<std::size_t>(6, html.size() - i - 1)));
        i = end == std::string_view::npos ? html.size() : end + 1;
        if (tag.starts_with("style")) i = skip_element(html, i, "style");
        if (tag.starts_with("script")) i = skip_element(html, i, "script");
      }
      add_space();
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      add_space();
      ++i;
      continue;
    }
    std::string_view piece = html.substr(i, 1);
    std::size_t consumed = 1;
    if (c == '&') {
      // The whole table is tried at each '&': "&amp;" becomes "&", "&nbsp;" becomes a space that
      // is joined like other white space, and an unknown entity such as "&copy;" is copied as
      // written.
      for (const auto& [entity, value] : kEntities) {
        if (html.substr(i, entity.size()) == entity) {
          piece = value;
          consumed = entity.size();
        }
      }
    }
    if (piece == " ") {
      add_space();
    } else {
      if (space) text += ' ';
      space = false;
      text += piece;
    }
    i += consumed;
  }
  return text;
}

std::string leading_characters(std::string_view text, std::size_t max_characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted: with max_characters 2, "héllo" reaches the
    // count at 'l', byte 3, and gives "hé".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count == max_characters) return std::string(text.substr(0, i));
    ++count;
  }
  return std::string(text);
}

}  // namespace velmor::server
