#pragma once

// The web client's files, compiled into the program as Brotli bytes and served on the host's own
// origin. Pure lookup: no GTK, no file system.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmor::host {

// One file of the client build as the generator stores it.
struct EmbeddedAsset {
  std::string_view path;    // absolute, e.g. "/assets/index-abc.js"
  std::string_view brotli;  // the file's bytes, Brotli-compressed
  std::size_t size;         // the file's size before compression
};

// A file ready to send.
struct Asset {
  std::string path;               // the store's key that answered, e.g. "/index.html"
  std::string_view content_type;  // e.g. "text/javascript"
  std::string bytes;              // decompressed
};

// The host's own origin, where the store is served: velmor://app/index.html.
inline constexpr std::string_view kAssetScheme = "velmor";
inline constexpr std::string_view kAssetHost = "app";

// The path the store serves for the empty path, "/", and every path that is not a file.
inline constexpr std::string_view kPagePath = "/index.html";

// Sent with the page when the client build supplies no policy of its own.
inline constexpr std::string_view kDefaultContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; object-src 'none'; base-uri 'self'; frame-ancestors 'none'";

// Turns a request path into a store key: drops any query or fragment, percent-decodes, collapses
// duplicate slashes and resolves "." and ".." without ever climbing above "/". Returns nullopt for
// a path that cannot name a file: a bad escape, an encoded slash, a control character or NUL, or
// more than 4096 bytes.
std::optional<std::string> normalise_path(std::string_view request_path);

// The content type for a path, chosen by its extension (case-insensitive);
// "application/octet-stream" when the extension is unknown.
std::string_view content_type_for(std::string_view path);

// Immutable after construction; safe to share between threads.
class AssetStore {
 public:
  // `table` must be sorted by path and outlive the store (the generated table is static).
  // An empty `content_security_policy` means kDefaultContentSecurityPolicy.
  AssetStore(std::span<const EmbeddedAsset> table, std::string_view content_security_policy);

  // The store compiled into this program from the client's release build.
  static AssetStore embedded();

  // The file for a request path; kPagePath for "", "/", malformed paths and paths that are not
  // files. nullopt only if the store has no page or its bytes do not decompress.
  std::optional<Asset> get(std::string_view request_path) const;

  std::span<const EmbeddedAsset> entries() const { return table_; }
  std::string_view content_security_policy() const { return content_security_policy_; }

 private:
  const EmbeddedAsset* find(std::string_view key) const;

  std::span<const EmbeddedAsset> table_;
  std::string_view content_security_policy_;
};

}  // namespace velmor::host
