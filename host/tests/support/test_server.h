#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace velmor::host::testing {

// An HTTP server on an ephemeral loopback port: serves the files of `pages` and keeps the body of
// every POST to /report/NAME for the test to read.
class TestServer {
 public:
  explicit TestServer(const std::filesystem::path& pages);
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;
  ~TestServer();

  std::string url(std::string_view path) const;
  std::optional<std::string> wait_for_report(const std::string& name, std::chrono::milliseconds limit);

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable reported_;
  std::map<std::string, std::string> reports_;
};

}  // namespace velmor::host::testing
