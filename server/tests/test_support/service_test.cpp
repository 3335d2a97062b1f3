/*
 * Writes a small client build into a temporary directory, picks a data directory beside it and
 * starts the server on both. Suites add options through server_args, which is read just before the
 * process starts.
 */
#include "test_support/service_test.h"

#include <fstream>

namespace velmor::server::testing {

namespace {

void write(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

void ServiceTest::SetUp() {
  client_dir_ = temp_.path() / "client";
  data_dir_ = temp_.path() / "data";
  write(client_dir_ / "index.html", kPage);
  // The asset paths begin with "/", which substr(1) removes so that they join under client_dir_
  // instead of replacing it.
  write(client_dir_ / std::string(kScriptPath).substr(1), kScript);
  write(client_dir_ / std::string(kStylePath).substr(1), kStyle);
  write(client_dir_ / "favicon.ico", kFavicon);
  write(client_dir_ / "content-security-policy", std::string(kPolicy) + "\n");
  // The secret file sits outside client_dir_, so tests can check that the server serves nothing
  // beyond that directory.
  write(temp_.path() / "secret.txt", kSecret);

  std::vector<std::string> args{"--data-dir", data_dir_.string(), "--client-dir", client_dir_.string()};
  const auto extra = server_args();
  args.insert(args.end(), extra.begin(), extra.end());
  server_ = std::make_unique<ServerProcess>(args);
}

}  // namespace velmor::server::testing
