/*
 * Maps request paths to files compiled in as Brotli bytes. get normalises the path into a key,
 * binary-searches the table (which must be sorted by path), and falls back to kPagePath for a
 * malformed or unmatched path. It then decompresses into a buffer of the entry's recorded size and
 * labels the result with a content type chosen from the matched entry's extension. The store only
 * reads its table and policy after construction.
 */
#include "asset_store.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "embedded_assets.h"

namespace velmor::host {
namespace {

// Checked against the raw path before percent-decoding, once any query or fragment has been cut
// off.
constexpr std::size_t kMaxPathLength = 4096;

// Yields the value 0 to 15 for one hex digit in either case, for example 'b' gives 11.
std::optional<unsigned char> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned char>(c - 'A' + 10);
  return std::nullopt;
}

// Covers NUL through 0x1f plus DEL. Bytes at 0x80 and above pass.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lowercased, so every suffix passed in must already be lowercase, as all
// kContentTypes entries are.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(),
                    [](char a, char b) { return ascii_lower(a) == b; });
}

// Searched in order and the first matching suffix wins, for example "/img/Logo.PNG" gives
// "image/png".
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kContentTypes{{
    {".html", "text/html"},
    {".htm", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".txt", "text/plain"},
    {".wasm", "application/wasm"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".ico", "image/x-icon"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
}};

}  // namespace

std::optional<std::string> normalise_path(std::string_view request_path) {
  // Without '?' or '#', find_first_of returns npos and substr keeps the whole path.
  const std::string_view raw = request_path.substr(0, request_path.find_first_of("?#"));
  if (raw.size() > kMaxPathLength) return std::nullopt;

  std::vector<std::string> segments;
  std::string segment;
  // ".." removes the previous segment and does nothing at the root, so a key never climbs above
  // "/". Empty segments from "//" and "." segments are dropped.
  const auto end_segment = [&] {
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    segment.clear();
  };

  // Trace: "/a//b/../%63.js?x=1" becomes the segments a and c.js, giving "/a/c.js".
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '/') {
      end_segment();
      continue;
    }
    if (c == '%') {
      // Both digits must be present: a trailing "%4" or a "%zz" makes the whole path invalid.
      const auto high = i + 1 < raw.size() ? hex_digit(raw[i + 1]) : std::nullopt;
      const auto low = i + 2 < raw.size() ? hex_digit(raw[i + 2]) : std::nullopt;
      if (!high || !low) return std::nullopt;
      // For example %2F gives 2*16+15 = 47, which is '/' and is refused. "%2e%2e" decodes to "..",
      // which end_segment then resolves like a literal "..".
      c = static_cast<char>(*high * 16 + *low);
      // An encoded slash would let one segment pose as two.
      if (c == '/') return std::nullopt;
      i += 2;
    }
    // The check runs on the decoded byte, so a control character is refused whether it was literal
    // or escaped (for example %00).
    if (is_control(static_cast<unsigned char>(c))) return std::nullopt;
    segment.push_back(c);
  }
  end_segment();

  std::string key;
  for (const auto& name : segments) key.append("/").append(name);
  // A path with no segments left, such as "/./..", yields "/". get then finds no entry for it and
  // serves the page.
  return key.empty() ? std::string("/") : key;
}

std::string_view content_type_for(std::string_view path) {
  for (const auto& [extension, type] : kContentTypes) {
    if (ends_with_ignoring_case(path, extension)) return type;
  }
  return "application/octet-stream";
}

AssetStore::AssetStore(std::span<const EmbeddedAsset> table, std::string_view content_security_policy)
    : table_(table),
      content_security_policy_(content_security_policy.empty() ? kDefaultContentSecurityPolicy
                                                               : content_security_policy) {}

AssetStore AssetStore::embedded() {
  return AssetStore(embedded_asset_table(), embedded_content_security_policy());
}

const EmbeddedAsset* AssetStore::find(std::string_view key) const {
  // std::lower_bound relies on the table being sorted by byte-wise string_view order.
  const auto it = std::lower_bound(table_.begin(), table_.end(), key,
                                   [](const EmbeddedAsset& asset, std::string_view k) { return asset.path < k; });
  return (it != table_.end() && it->path == key) ? &*it : nullptr;
}

std::optional<Asset> AssetStore::get(std::string_view request_path) const {
  const auto key = normalise_path(request_path);
  const EmbeddedAsset* entry = key ? find(*key) : nullptr;
  // The page fallback covers both a nullopt key and a key that matches no entry.
  if (entry == nullptr) entry = find(kPagePath);
  if (entry == nullptr) return std::nullopt;

  std::string bytes(entry->size, '\0');
  // decoded_size is passed in as the buffer's capacity and comes back as the number of bytes
  // written. Anything other than success with exactly entry->size bytes gives nullopt.
  std::size_t decoded_size = bytes.size();
  const auto result = BrotliDecoderDecompress(entry->brotli.size(),
                                              reinterpret_cast<const std::uint8_t*>(entry->brotli.data()),
                                              &decoded_size, reinterpret_cast<std::uint8_t*>(bytes.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != entry->size) return std::nullopt;

  // The path reported is the entry's own, so a fallback reports kPagePath rather than the
  // requested path.
  return Asset{std::string(entry->path), content_type_for(entry->path), std::move(bytes)};
}

}  // namespace velmor::host
