#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace velmor::server {

// Waits for SIGINT or SIGTERM on a thread of its own and then calls on_stop once. The constructor blocks
// both signals in the calling thread, and so in every thread started after it: construct this before any
// other thread starts. The destructor wakes the waiting thread when no signal came, and joins it.
class StopOnSignal {
 public:
  explicit StopOnSignal(std::function<void()> on_stop);
  ~StopOnSignal();

  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

 private:
  sigset_t signals_{};
  std::atomic<bool> closing_{false};
  std::thread waiter_;
};

}  // namespace velmor::server
