// The only part of the service that knows the HTTP library.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "http_types.h"

namespace httplib {
class Server;
}

namespace velmor::server {

// Serves HTTP with one handler for every request: converts the library's requests into Request and the
// handler's Response back, answers the library's own errors (malformed request, address too long, body
// too large) and anything the handler throws in the JSON error shape, and writes one log line per request
// to stderr (see request_log.h). HEAD is handed over as such and answered without a body.
//
// Thread-safety: the handler runs concurrently on the library's worker threads, one for each open
// connection (up to 128 at once; further connections wait for one to close). stop() may be called
// from any thread, also before run() has started; run() then returns promptly.
class HttpServer {
 public:
  using Handler = std::function<Response(const Request&)>;

  // Paths longer than this are answered 414 before they reach the handler.
  static constexpr std::size_t kMaxPathLength = 4096;

  explicit HttpServer(Handler handler);
  ~HttpServer();

  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the listening socket. The bound port (the chosen one for port 0), or nullopt on failure.
  std::optional<int> bind(const std::string& host, int port);

  // Accepts and serves connections until stop(); waits for the requests under way. False when the
  // listening socket failed.
  bool run();

  void stop();

 private:
  Handler handler_;
  std::unique_ptr<httplib::Server> server_;

  std::mutex mutex_;
  std::condition_variable run_ended_;
  bool stop_requested_ = false;
  bool running_ = false;
};

}  // namespace velmor::server
