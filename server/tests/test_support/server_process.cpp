/*
 * Runs velmor-server as a child process for tests, either until it exits or as a live server that
 * a test talks to. Both paths spawn through posix_spawn with a merged environment and redirected
 * output, and wait_for_exit bounds every wait to 10 s before sending SIGKILL. run_server sends
 * stdout and stderr to files and reads them after the exit. ServerProcess reads the first stdout
 * line through a pipe to learn the ephemeral port, keeps stderr in a file for log(), and owns the
 * pid until stop or the destructor reaps it.
 */
#include "test_support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace velmor::server::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(10);

// Names are compared including the "=", so an override "FOO=1" replaces an inherited "FOO=0" but
// not "FOOBAR=2"; overrides are appended after the kept entries.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // For an entry without '=', npos + 1 wraps to 0 and the name is empty, which every override
    // starts with, so such an entry is dropped whenever any override is given.
    const auto name = variable.substr(0, variable.find('=') + 1);
    bool replaced = false;
    for (const auto& override_entry : overrides) replaced = replaced || override_entry.starts_with(name);
    if (!replaced) merged.push_back(variable);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers refer to the strings' own buffers, so strings must outlive the result and must not
// be changed; the trailing nullptr ends the argv or envp array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& text : strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Starts the server with stdout and stderr going to the given descriptors.
pid_t spawn_server(const std::vector<std::string>& args, const std::vector<std::string>& environment, int out_fd,
                   int err_fd) {
  std::vector<std::string> argv_strings{VELMOR_SERVER_BINARY};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  auto env_strings = merged_environment(environment);
  auto argv = pointers(argv_strings);
  auto envp = pointers(env_strings);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  // An empty signal mask keeps signals that the test process blocks from staying blocked in the
  // server, so the SIGTERM from stop() reaches it.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error("cannot start " VELMOR_SERVER_BINARY);
  return pid;
}

// A process ended by SIGKILL (9) gives 128 + 9 = 137.
int exit_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for the process until the timeout, then kills it.
int wait_for_exit(pid_t pid) {
  const auto deadline = Clock::now() + kTimeout;
  int status = 0;
  // Polling with WNOHANG every 5 ms lets the loop check the deadline, which a blocking waitpid
  // could not.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      // After SIGKILL the blocking waitpid reaps the child, so no zombie is left behind.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_code(status);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

int open_output(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  return fd;
}

// Reads the server's first stdout line, "listening on http://HOST:PORT", and returns the port.
int read_port(int fd, const std::filesystem::path& log_path) {
  const auto deadline = Clock::now() + kTimeout;
  std::string line;
  // Reads until a newline has arrived, with each poll limited to the time left, so the 10 s limit
  // covers the whole wait rather than each read.
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd readable{fd, POLLIN, 0};
    char buffer[256];
    const bool ready = left > 0 && poll(&readable, 1, static_cast<int>(left)) > 0;
    const ssize_t got = ready ? read(fd, buffer, sizeof buffer) : 0;
    // A timeout, a read error or EOF because the server exited all end here, with the server's
    // stderr in the message.
    if (got <= 0) throw std::runtime_error("the server did not report its address; its log:\n" + read_file(log_path));
    line.append(buffer, static_cast<std::size_t>(got));
  }
  const auto colon = line.rfind(':');
  if (!line.starts_with("listening on http://") || colon == std::string::npos) {
    throw std::runtime_error("unexpected first line: " + line);
  }
  return std::stoi(line.substr(colon + 1));
}

}  // namespace

ProcessResult run_server(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  const TempDir temp;
  const auto out_path = temp.path() / "stdout";
  const auto err_path = temp.path() / "stderr";
  const int out_fd = open_output(out_path);
  const int err_fd = open_output(err_path);
  const pid_t pid = spawn_server(args, environment, out_fd, err_fd);
  // The parent closes its copies at once; the child already holds its own duplicates as stdout and
  // stderr.
  close(out_fd);
  close(err_fd);
  ProcessResult result;
  result.exit_code = wait_for_exit(pid);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  int pipe_fds[2];
  // O_CLOEXEC keeps both pipe ends out of any later child, while the dup2 action still gives this
  // child the write end as its stdout.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const int err_fd = open_output(temp_.path() / "stderr");
  // Port 0 lets the system pick a free port, which read_port then learns from the server's first
  // line.
  std::vector<std::string> all_args{"--listen", "127.0.0.1:0"};
  all_args.insert(all_args.end(), args.begin(), args.end());
  try {
    pid_ = spawn_server(all_args, environment, pipe_fds[1], err_fd);
  } catch (...) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    close(err_fd);
    throw;
  }
  // After this close the child holds the only write end, so read sees EOF if the server exits
  // before printing its address.
  close(pipe_fds[1]);
  close(err_fd);
  stdout_fd_ = pipe_fds[0];
  try {
    port_ = read_port(stdout_fd_, temp_.path() / "stderr");
  } catch (...) {
    // The child is killed and reaped before the exception leaves, because no destructor runs for
    // an object whose constructor threw.
    stop(SIGKILL);
    close(stdout_fd_);
    throw;
  }
}

ServerProcess::~ServerProcess() {
  // pid_ is -1 after an explicit stop(), so the process is not signalled a second time here.
  if (pid_ > 0) stop(SIGKILL);
  close(stdout_fd_);
}

httplib::Client ServerProcess::client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_url_encode(false);
  client.set_connection_timeout(std::chrono::seconds(5));
  client.set_read_timeout(std::chrono::seconds(5));
  return client;
}

// Setting pid_ to -1 after the wait makes later calls and the destructor return without sending a
// signal.
int ServerProcess::stop(int signal) {
  if (pid_ <= 0) return -1;  // never kill(-1, ...): that would reach every process we may signal
  kill(pid_, signal);
  const int code = wait_for_exit(pid_);
  pid_ = -1;
  return code;
}

std::string ServerProcess::log() const { return read_file(temp_.path() / "stderr"); }

}  // namespace velmor::server::testing
