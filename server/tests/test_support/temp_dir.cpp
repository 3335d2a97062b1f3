/*
 * Makes a unique directory through mkdtemp and deletes it recursively on destruction, ignoring any
 * removal error.
 */
#include "test_support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace velmor::server::testing {

TempDir::TempDir() {
  std::string name = (std::filesystem::temp_directory_path() / "velmor-server-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside name itself.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmor::server::testing
