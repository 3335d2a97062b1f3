#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "test_support/server_process.h"
#include "test_support/temp_dir.h"

namespace velmor::server::testing {

// The small client build the fixture serves.
inline constexpr const char* kPage = "<!doctype html><title>Velmor test page</title><div id=\"root\"></div>\n";
inline constexpr const char* kScriptPath = "/assets/index-Ab12_xYz.js";
inline constexpr const char* kScript = "console.log('velmor test script');\n";
inline constexpr const char* kStylePath = "/assets/index-Qw34-rTy.css";
inline constexpr const char* kStyle = "body { margin: 0; }\n";
inline constexpr const char* kFavicon = "fake icon bytes";
inline constexpr const char* kPolicy = "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'";
// Written next to the client directory, where no request may reach it.
inline constexpr const char* kSecret = "SECRET-OUTSIDE-THE-CLIENT";

// A running velmor-server with a temporary data directory and a fixture client directory:
//   <temp>/client/   index.html, assets/ (script, style sheet), favicon.ico, content-security-policy
//   <temp>/secret.txt
// Suites that need more options override server_args().
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;

  virtual std::vector<std::string> server_args() const { return {}; }

  httplib::Client client() const { return server_->client(); }

  TempDir temp_;
  std::filesystem::path client_dir_;
  std::filesystem::path data_dir_;
  std::unique_ptr<ServerProcess> server_;
};

}  // namespace velmor::server::testing
