#include "client_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "client_path.h"
#include "content_type.h"
#include "json_error.h"
#include "url_encoding.h"

namespace velmor::server {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPolicyFile = "content-security-policy";
constexpr const char* kPageFile = "index.html";

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

// One header line: line breaks and other control characters become spaces, outer blanks go.
std::string as_header_value(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_inside(const fs::path& root, const fs::path& path) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// The client's own address for /app/<rest>?<query>. Leading slashes and backslashes are dropped so that
// "/app//elsewhere.example" cannot turn into the protocol-relative "//elsewhere.example". Invisible bytes
// are encoded because browsers drop tabs and line breaks from addresses: "/\t/host" would become "//host".
Response route_redirect(std::string_view rest, std::string_view query) {
  rest.remove_prefix(std::min(rest.find_first_not_of("/\\"), rest.size()));
  std::string location = "/" + percent_encode_invisible(rest);
  if (!query.empty()) location += "?" + percent_encode_invisible(query);
  Response response;
  response.status = 302;
  response.headers["Location"] = std::move(location);
  return response;
}

// Absolute and free of symlinks, so that it compares with the canonical paths of the files inside.
fs::path resolved_directory(const fs::path& directory) {
  std::error_code error;
  const auto absolute = fs::absolute(directory, error);
  if (error) return directory;
  auto resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute : resolved;
}

}  // namespace

ClientFiles::ClientFiles(const fs::path& directory) : root_(resolved_directory(directory)) {
  const auto policy = read_file(root_ / kPolicyFile);
  policy_ = policy ? as_header_value(*policy) : std::string();
  if (policy_.empty()) policy_ = kDefaultPolicy;
}

Response ClientFiles::serve(const Request& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    auto response = error_response(status_error(405, "The client's files can only be read"));
    response.headers["Allow"] = "GET, HEAD";
    return response;
  }
  const std::string_view path = request.path;
  if (path == "/app") return page();
  if (path.starts_with("/app/")) {
    const auto rest = path.substr(4);
    if (const auto found = find(rest)) return file(*found);
    return route_redirect(rest, request.query);
  }
  if (const auto found = find(path)) return file(*found);
  return page();
}

std::optional<fs::path> ClientFiles::find(std::string_view url_path) const {
  const auto relative = client_file_path(url_path);
  if (!relative) return std::nullopt;
  std::error_code error;
  // canonical() resolves symlinks, so the containment check below sees where the file really is.
  auto path = fs::canonical(root_ / *relative, error);
  if (error || !fs::is_regular_file(path, error) || !is_inside(root_, path)) return std::nullopt;
  if (path == root_ / kPolicyFile) return std::nullopt;
  return path;
}

Response ClientFiles::page() const {
  auto content = read_file(root_ / kPageFile);
  if (!content) return error_response(status_error(404, "The web client is not built"));
  Response response;
  response.headers["Content-Type"] = "text/html; charset=utf-8";
  response.headers["Content-Security-Policy"] = policy_;
  response.headers["Cache-Control"] = "no-store";
  response.body = std::move(*content);
  return response;
}

Response ClientFiles::file(const fs::path& canonical) const {
  if (canonical == root_ / kPageFile) return page();
  auto content = read_file(canonical);
  if (!content) return error_response(status_error(404, "No such file"));
  const bool hashed = *canonical.lexically_relative(root_).begin() == "assets";
  Response response;
  response.headers["Content-Type"] = std::string(content_type_for(canonical.filename().string()));
  response.headers["Cache-Control"] = hashed ? "public, max-age=31536000, immutable" : "no-cache";
  response.body = std::move(*content);
  return response;
}

}  // namespace velmor::server
