#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmor::host::testing {

// A program the test starts, with its output going to a log file. Stopped (SIGTERM, then SIGKILL)
// when this object goes, if it has not exited by then.
class ChildProcess {
 public:
  // `argv[0]` is the program, looked up on PATH; `environment` replaces the test's own.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               std::filesystem::path log);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool running();
  // The exit status once the process has ended within `limit`; -signal if a signal ended it.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
  // What it has written to stdout and stderr so far.
  std::string output() const;

 private:
  bool reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path log_;
};

// The test's own environment, as `name=value` strings.
std::vector<std::string> current_environment();

// Runs a program to its end; its exit status, or nullopt if it could not start or ran past `limit`.
std::optional<int> run_to_end(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

}  // namespace velmor::host::testing
