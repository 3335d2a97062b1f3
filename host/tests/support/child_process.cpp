/*
 * Test helper that starts a program with posix_spawnp and sends both its stdout and stderr into
 * one log file. reap stores the exit status the first time waitpid reports the child and answers
 * from status_ afterwards. running, wait_for_exit and the destructor all go through it, so the
 * process is waited on only once. The destructor stops a child that is still running with SIGTERM,
 * allows ten seconds, then sends SIGKILL and blocks until it is reaped.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "eventually.h"

extern char** environ;

namespace velmor::host::testing {
namespace {

// The pointers borrow from `strings`, which must outlive the returned vector and stay unchanged.
// The trailing null ends the list as posix_spawn requires of argv and envp.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> current_environment() {
  std::vector<std::string> variables;
  // environ ends with a null pointer, which stops the loop.
  for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
  return variables;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           std::filesystem::path log)
    : log_(std::move(log)) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file is opened in the child, created if absent and truncated, so each run's log starts
  // empty.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // stderr becomes a copy of the new stdout, so both streams interleave in the one file.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const auto args = c_strings(argv);
  const auto env = c_strings(environment);
  // A failed spawn leaves pid_ at -1. started() is then false, wait_for_exit returns nullopt and
  // the destructor does nothing.
  if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  if (!started() || !running()) return;
  kill(pid_, SIGTERM);
  if (!wait_for_exit(std::chrono::seconds(10))) {
    kill(pid_, SIGKILL);
    // A blocking reap after SIGKILL so the killed child is collected before the object goes.
    reap(true);
  }
}

bool ChildProcess::reap(bool block) {
  if (status_) return true;
  int raw = 0;
  if (waitpid(pid_, &raw, block ? 0 : WNOHANG) != pid_) return false;
  // For example exit(3) gives 3, and an end by SIGTERM gives -15.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  return true;
}

// A non-blocking check; if the child has ended, this also records its status.
bool ChildProcess::running() { return started() && !reap(false); }

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
  if (!started()) return std::nullopt;
  // If reap never succeeds within `limit`, status_ stays empty and nullopt is returned.
  eventually([&] { return reap(false); }, limit);
  return status_;
}

std::string ChildProcess::output() const {
  std::ifstream in(log_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<int> run_to_end(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
  // The output is thrown away; only the exit status matters here.
  ChildProcess child(argv, current_environment(), "/dev/null");
  return child.wait_for_exit(limit);
}

}  // namespace velmor::host::testing
