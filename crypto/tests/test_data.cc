/*
 * Shared helpers for the crypto tests. They load JSON vectors from two data directories set at
 * build time, turn test hex into bytes, run a program with its stdout captured, and give a
 * temporary directory that is removed on destruction. Loaders and hex_bytes throw rather than
 * return errors, so bad test data stops a test loudly.
 */
#include "test_data.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>

#include "velmor/crypto/encoding.h"

extern char** environ;

namespace velmor::crypto::testing {
namespace {

// Throws runtime_error if the file cannot be opened. Malformed JSON throws from
// nlohmann::json::parse.
nlohmann::json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("missing test data " + path.string());
  return nlohmann::json::parse(in);
}

}  // namespace

nlohmann::json shared_vectors(std::string_view file_name) {
  return read_json(std::filesystem::path(VELMOR_TESTDATA_DIR) / file_name);
}

nlohmann::json vector_rows(std::string_view section) {
  nlohmann::json all = shared_vectors("vectors.json");
  const auto found = all.find(section);
  // An empty or non-array section would let a range-for run zero times and pass, so such sections
  // throw instead.
  if (found == all.end() || !found->is_array() || found->empty()) {
    throw std::runtime_error("vectors.json has no rows of " + std::string(section));
  }
  // Moving the found element out of the local document avoids a copy. The caller gets it by value.
  return std::move(*found);
}

nlohmann::json own_test_data(std::string_view file_name) {
  return read_json(std::filesystem::path(VELMOR_CRYPTO_TEST_DATA_DIR) / file_name);
}

Bytes hex_bytes(std::string_view hex) {
  // An optional "0x" prefix is accepted. Any other bad hex throws invalid_argument.
  if (hex.starts_with("0x")) hex.remove_prefix(2);
  std::optional<Bytes> bytes = from_hex(hex);
  if (!bytes) throw std::invalid_argument("bad hex in test data: " + std::string(hex));
  return std::move(*bytes);
}

ProcessResult run_process(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, stdout becomes the pipe's write end, and both original descriptors are closed.
  // The reader then sees EOF once the child and the parent have both closed the write end.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);

  std::vector<char*> raw;
  // posix_spawnp takes char*, and the strings in argv outlive the call.
  for (const std::string& arg : argv) raw.push_back(const_cast<char*>(arg.c_str()));
  raw.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end, or read below would never see EOF.
  close(pipe_fds[1]);

  ProcessResult result;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  // If the spawn failed there is no child to wait for, and exit_code stays -1.
  if (spawned != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal reports -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  // A random number in the name keeps concurrent test runs apart.
  path_ = std::filesystem::temp_directory_path() / ("velmor-crypto-test-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // Takes the error_code overload so the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmor::crypto::testing
