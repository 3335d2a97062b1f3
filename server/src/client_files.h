#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "http_types.h"

namespace velmor::server {

// Serves the web client's release build:
//   /app                 the page (index.html)
//   /app/<rest>?<query>  the file <rest> when there is one, else a 302 to /<rest>?<query>, because the
//                        client's router matches its routes without the /app prefix
//   /<file>              a file of the directory, with its content type
//   anything else        the page (single-page fallback)
// The page carries the Content-Security-Policy read from the directory's "content-security-policy" file
// (which is never served itself) and is never cached; files under assets/ have content-hashed names and
// are cached for good. A request path that could leave the directory, through ".." or a symlink, never
// reaches a file. Only GET and HEAD are allowed (405 otherwise).
//
// Thread-safety: immutable after construction; serve() may run on many threads at once.
class ClientFiles {
 public:
  // The policy used when the directory has no policy file.
  static constexpr const char* kDefaultPolicy =
      "default-src 'self'; script-src 'self'; object-src 'none'; base-uri 'self'; frame-ancestors 'none'";

  // Reads the policy file once. Every other file is read per request, so a rebuilt client is served
  // without a restart. The directory need not exist yet: then every page request answers 404.
  explicit ClientFiles(const std::filesystem::path& directory);

  Response serve(const Request& request) const;

 private:
  // The file's canonical path when url_path names a regular file inside the directory.
  std::optional<std::filesystem::path> find(std::string_view url_path) const;
  Response page() const;
  Response file(const std::filesystem::path& canonical) const;

  std::filesystem::path root_;
  std::string policy_;
};

}  // namespace velmor::server
