/*
 * Turns a LinkToken into compact JSON with text fields "key", "from" and "to", encoded as base64,
 * and reads such a token back with decipher_key. Invalid UTF-8 in a field is replaced while
 * dumping rather than throwing. On reading, any bytes after the last '}' are dropped before
 * parsing. Parsing never throws. A missing or non-string field yields an Error that names it.
 */
#include "velmor/crypto/link_token.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "velmor/crypto/encoding.h"

namespace velmor::crypto {

std::string encode_link_token(const LinkToken& token) {
  const nlohmann::json object = {{"key", token.key}, {"from", token.from}, {"to", token.to}};
  // An indent of -1 gives single-line output, and error_handler_t::replace writes U+FFFD for
  // invalid UTF-8 instead of throwing.
  const std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return to_base64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<LinkToken> decipher_key(std::string_view token) {
  const std::optional<Bytes> decoded = from_base64(token);
  if (!decoded) return Error{"the link token is not base64"};
  std::string text = to_string(*decoded);
  const std::size_t last_brace = text.rfind('}');
  if (last_brace == std::string::npos) return Error{"the link token holds no JSON object"};
  // Cutting after the last '}' lets trailing bytes after the JSON object, such as padding, decode
  // anyway.
  text.resize(last_brace + 1);

  // With allow_exceptions false, malformed JSON gives a discarded value instead of throwing, which
  // is checked next.
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return Error{"the link token holds no JSON object"};
  LinkToken result;
  const std::array<std::pair<const char*, std::string*>, 3> fields = {
      {{"key", &result.key}, {"from", &result.from}, {"to", &result.to}}};
  for (const auto& [name, field] : fields) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return Error{std::string("the link token has no text ") + name};
    *field = found->get<std::string>();
  }
  return result;
}

}  // namespace velmor::crypto
