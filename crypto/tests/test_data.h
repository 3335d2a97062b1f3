#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "velmor/crypto/bytes.h"

namespace velmor::crypto::testing {

// A file of the shared vectors in testdata/crypto (published ones and those of our formats).
nlohmann::json shared_vectors(std::string_view file_name);

// The rows of one section of vectors.json, our formats' shared vectors, by value (a range-for
// over a subobject of a temporary would dangle). Throws if the section is missing or empty.
nlohmann::json vector_rows(std::string_view section);

// A file of this library's own test data.
nlohmann::json own_test_data(std::string_view file_name);

// Hex that the test knows to be valid, as bytes.
Bytes hex_bytes(std::string_view hex);

template <std::size_t N>
std::array<std::uint8_t, N> hex_array(std::string_view hex) {
  const Bytes bytes = hex_bytes(hex);
  std::array<std::uint8_t, N> out{};
  std::copy_n(bytes.begin(), std::min(N, bytes.size()), out.begin());
  return out;
}

struct ProcessResult {
  int exit_code = -1;
  std::string out;
};

// Runs a program found on PATH (or by path) with these arguments and no shell; stdout is
// captured, stderr passes through to the test log.
ProcessResult run_process(const std::vector<std::string>& argv);

// A fresh directory under the system's temporary directory, removed with the object.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmor::crypto::testing
