#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <httplib.h>

#include "test_support/temp_dir.h"

namespace velmor::server::testing {

struct ProcessResult {
  int exit_code = -1;  // the exit status, or 128 + the signal that ended the process
  std::string out;
  std::string err;
};

// Runs velmor-server with args until it exits; it is killed after 10 s. environment entries ("NAME=value")
// are added to this process's own environment, replacing a variable of the same name.
ProcessResult run_server(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

// A velmor-server child process on an ephemeral loopback port (--listen 127.0.0.1:0 comes before args).
// The constructor returns once the server has printed its address and throws if it does not within 10 s;
// the destructor kills the process if it still runs. Its stderr goes to a file, readable through log().
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
  ~ServerProcess();

  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }

  // A client for this server that sends paths exactly as given (no percent-encoding added).
  httplib::Client client() const;

  // Sends the signal and waits (at most 10 s) for the process to end; the exit code as in ProcessResult.
  int stop(int signal = SIGTERM);

  // What the server has written to stderr so far.
  std::string log() const;

 private:
  TempDir temp_;
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int port_ = 0;
};

}  // namespace velmor::server::testing
