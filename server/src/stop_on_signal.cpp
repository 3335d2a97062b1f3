#include "stop_on_signal.h"

#include <pthread.h>

namespace velmor::server {

StopOnSignal::StopOnSignal(std::function<void()> on_stop) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  waiter_ = std::thread([this, on_stop = std::move(on_stop)] {
    int received = 0;
    sigwait(&signals_, &received);
    if (!closing_) on_stop();
  });
}

StopOnSignal::~StopOnSignal() {
  closing_ = true;
  // A thread that already returned from sigwait ignores this; the signal stays blocked, so it is harmless.
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}

}  // namespace velmor::server
