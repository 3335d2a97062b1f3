/*
 * Checks the embedded asset store against the client build directory on disk. Every regular file
 * must appear under its slash-prefixed relative path with identical bytes. The
 * content-security-policy file is held apart as the store's policy. Any request path that names no
 * file, hostile ones included, must be answered with the page. Table tests cover normalise_path
 * and content_type_for, and stores built from hand-made entries cover the fallback policy and
 * stores that cannot produce a page.
 */
#include "asset_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace velmor::host {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode so the bytes compare exactly, with no newline translation.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// The build passes the client's output directory in as a compile-time definition.
const fs::path kDist = VELMOR_CLIENT_DIST;

TEST(EmbeddedAssetStore, HoldsEveryFileOfTheClientBuildByteForByte) {
  const AssetStore store = AssetStore::embedded();
  std::set<std::string> expected_keys;
  for (const auto& entry : fs::recursive_directory_iterator(kDist)) {
    // Directories and the policy file are skipped, so they must not appear among the store's keys
    // either.
    if (!entry.is_regular_file() || entry.path().filename() == "content-security-policy") continue;
    // For example dist/assets/index.js becomes "/assets/index.js"; generic_string keeps forward
    // slashes on every platform.
    const std::string key = "/" + entry.path().lexically_relative(kDist).generic_string();
    expected_keys.insert(key);

    const auto asset = store.get(key);
    ASSERT_TRUE(asset) << key;
    EXPECT_EQ(asset->path, key);
    // EXPECT_TRUE on the comparison keeps a mismatch from printing both whole files into the log.
    EXPECT_TRUE(asset->bytes == read_file(entry.path())) << key << " differs from the file";
  }

  std::set<std::string> stored_keys;
  for (const auto& entry : store.entries()) stored_keys.emplace(entry.path);
  // Comparing the full sets also catches keys the store holds that the directory lacks, which the
  // loop above cannot see.
  EXPECT_EQ(stored_keys, expected_keys);
  EXPECT_EQ(stored_keys.count("/content-security-policy"), 0u) << "the policy file is not an asset";
}

TEST(EmbeddedAssetStore, CarriesTheBuildsContentSecurityPolicy) {
  const AssetStore store = AssetStore::embedded();
  const fs::path policy_file = kDist / "content-security-policy";
  // The store carries either the build's own policy or, when the build has none, the default.
  if (fs::exists(policy_file)) {
    EXPECT_EQ(store.content_security_policy(), trimmed(read_file(policy_file)));
  } else {
    EXPECT_EQ(store.content_security_policy(), kDefaultContentSecurityPolicy);
  }
}

TEST(EmbeddedAssetStore, AnswersThePageForEveryPathThatIsNotAFile) {
  const AssetStore store = AssetStore::embedded();
  const std::string page = read_file(kDist / "index.html");
  // Query strings, fragments, a bare directory and missing files under existing directories all
  // count as "not a file".
  for (const std::string_view path : {"", "/", "/index.html", "/mailbox/inbox", "/mailbox/inbox/message/12?page=2",
                                      "/auth/sign-in#top", "/assets/", "/assets/missing.js", "/no/such/file.css"}) {
    const auto asset = store.get(path);
    ASSERT_TRUE(asset) << path;
    EXPECT_EQ(asset->path, kPagePath) << path;
    EXPECT_EQ(asset->content_type, "text/html") << path;
    EXPECT_TRUE(asset->bytes == page) << path;
  }
}

TEST(EmbeddedAssetStore, NeverEscapesNorFailsOnHostileRequestPaths) {
  const AssetStore store = AssetStore::embedded();
  const std::string long_name(10'000, 'a');
  std::string climb;
  // 2,000 "/.." segments, a 6,000-byte climb far above the root.
  for (int i = 0; i < 2'000; ++i) climb += "/..";
  const std::string hostile[] = {
      "/../../../../etc/passwd",
      "/..%2f..%2f..%2fetc%2fpasswd",
      "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
      "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
      "/assets/..%5c..%5c..%5cwindows%5cwin.ini",
      "\\..\\..\\etc\\passwd",
      std::string("/index.html\0.js", 15),
      "/index.html%00.js",
      "/%",
      "/%4",
      "/%zz",
      "/%ff%fe%80",
      "/\x01\x7f",
      "/" + long_name,
      climb + "/etc/passwd",
      "?/index.html",
      "#",
      "/./././",
  };
  for (const auto& path : hostile) {
    const auto asset = store.get(path);
    // The messages give only the size, since a path may hold control bytes or run to 10,000 bytes.
    ASSERT_TRUE(asset) << "no answer for a path of " << path.size() << " bytes";
    EXPECT_EQ(asset->path, kPagePath) << "a path of " << path.size() << " bytes";
  }
}

TEST(NormalisePath, ResolvesSegmentsAndEscapesWithinTheRoot) {
  const struct {
    std::string_view input;
    std::string_view key;
  } cases[] = {
      {"", "/"},
      {"/", "/"},
      {"index.html", "/index.html"},
      {"//assets///index.js", "/assets/index.js"},
      {"/assets/./index.js", "/assets/index.js"},
      {"/assets/fonts/../index.js", "/assets/index.js"},
      {"/../../index.html", "/index.html"},
      {"/%2e%2e/%2E/index.html", "/index.html"},
      {"/assets/%69ndex.js", "/assets/index.js"},
      {"/a%20b.txt", "/a b.txt"},
      {"/mailbox/inbox?search=x#y", "/mailbox/inbox"},
      {"/assets/", "/assets"},
  };
  // "/../../index.html" shows that climbing above the root stops at the root. "/assets/" shows
  // that a trailing slash is dropped from the key.
  for (const auto& [input, key] : cases) {
    const auto normalised = normalise_path(input);
    ASSERT_TRUE(normalised) << input;
    EXPECT_EQ(*normalised, key) << input;
  }
}

TEST(NormalisePath, RefusesPathsThatCannotNameAFile) {
  // An encoded slash is refused rather than decoded, since it would change where segments split. A
  // 4,097-byte path is refused here, yet the store still answers a 10,001-byte one with the page.
  const std::string refused[] = {
      "/assets%2Findex.js", "/assets%2findex.js", "/%", "/%4", "/%g0", "/a%00b", std::string("/a\0b", 4),
      "/tab\there", "/del\x7f", "/" + std::string(4096, 'a'),
  };
  for (const auto& path : refused) EXPECT_FALSE(normalise_path(path)) << "a path of " << path.size() << " bytes";
}

TEST(ContentType, FollowsTheExtension) {
  const struct {
    std::string_view path;
    std::string_view type;
  } cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-abc.js", "text/javascript"},
      {"/assets/index-abc.css", "text/css"},
      {"/assets/InterVariable-abc.woff2", "font/woff2"},
      {"/favicon.ico", "image/x-icon"},
      {"/logo.svg", "image/svg+xml"},
      {"/logo.png", "image/png"},
      {"/manifest.json", "application/json"},
      {"/robots.txt", "text/plain"},
      {"/LOUD.JS", "text/javascript"},
      {"/no-extension", "application/octet-stream"},
      {"/archive.tar.gz", "application/octet-stream"},
  };
  // "/LOUD.JS" shows the extension match ignores case. "/archive.tar.gz" shows that an unknown
  // last extension gets the octet-stream fallback.
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(AssetStore, FallsBackToAStrictPolicyWhenTheBuildHasNone) {
  // An empty policy string counts as no policy at all.
  const AssetStore store({}, "");
  EXPECT_EQ(store.content_security_policy(), kDefaultContentSecurityPolicy);
}

TEST(AssetStore, AnswersNothingRatherThanGarbage) {
  // Not Brotli at all, and a store without a page.
  const EmbeddedAsset corrupt[] = {{"/index.html", "not brotli", 10}};
  EXPECT_FALSE(AssetStore(corrupt, "").get("/"));

  // Neither the requested path nor the page exists, so there is nothing to fall back to.
  const EmbeddedAsset no_page[] = {{"/other.html", "", 0}};
  EXPECT_FALSE(AssetStore(no_page, "").get("/missing"));
}

}  // namespace
}  // namespace velmor::host
