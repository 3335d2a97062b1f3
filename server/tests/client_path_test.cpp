/*
 * client_file_path turns a request path into a path relative to the client directory, or nullopt
 * when the request cannot name a file inside it.
 */
#include "client_path.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

// Escapes are decoded exactly once, so %252e%252e becomes the literal name %2e%2e rather than a
// parent step, and three dots are an ordinary name.
TEST(ClientFilePathTest, MapsPathsInsideTheDirectory) {
  const struct {
    std::string url_path;
    std::string relative;
  } cases[] = {
      {"/index.html", "index.html"},
      {"/assets/index-Ab12_xYz.js", "assets/index-Ab12_xYz.js"},
      {"/assets/index%2DAb12.js", "assets/index-Ab12.js"},
      {"/assets/a%20b.css", "assets/a b.css"},
      {"/%252e%252e", "%2e%2e"},  // decoded once only
      {"/a+b", "a+b"},
      {"/...", "..."},
      {"/.well-known/x", ".well-known/x"},
  };
  for (const auto& [url_path, relative] : cases) {
    EXPECT_EQ(client_file_path(url_path), relative) << url_path;
  }
}

// Refused: no leading slash, empty segments, . and .. in raw or escaped form, escaped slashes and
// backslashes, control bytes, and incomplete or non-hex escapes.
TEST(ClientFilePathTest, RejectsPathsThatCannotNameAFileInside) {
  for (const char* url_path : {
           "",
           "/",
           "assets/x.js",
           "//etc/passwd",
           "/assets//x.js",
           "/assets/",
           "/.",
           "/..",
           "/../secret",
           "/assets/../../secret",
           "/%2e%2e/secret",
           "/%2E%2E/secret",
           "/.%2e/secret",
           "/%2e/index.html",
           "/..%2fsecret",
           "/assets%2Fx.js",
           "/assets%2fx.js",
           "/..\\secret",
           "/..%5csecret",
           "/..%5Csecret",
           "/index.html%00",
           "/%00",
           "/a%0Ab",
           "/a%7Fb",
           "/a\tb",
           "/%",
           "/%2",
           "/%zz",
           "/%g0",
       }) {
    EXPECT_EQ(client_file_path(url_path), std::nullopt) << url_path;
  }
}

}  // namespace
}  // namespace velmor::server
