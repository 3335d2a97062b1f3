#include "http_adapter.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include <httplib.h>

#include "json_error.h"
#include "request_log.h"

namespace velmor::server {

namespace {

using Clock = std::chrono::steady_clock;

// Attachments reach about 35 MB as Base64 inside JSON.
constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;
constexpr std::size_t kKeepAliveRequests = 100;
constexpr time_t kKeepAliveSeconds = 2;
// The library serves a connection on one worker thread until it closes, idle keep-alive included, so
// there must be a thread for every connection open at once; with fewer, the surplus connections wait
// whole keep-alive periods for a turn. Idle threads cost only their stacks.
constexpr std::size_t kWorkerThreads = 128;

// When the request on this worker thread started; the library gives its logger no such time. Set before
// routing; requests the library refuses earlier are logged with no duration.
thread_local std::optional<Clock::time_point> request_start;

std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

Request to_request(const httplib::Request& in) {
  Request out;
  out.method = in.method;
  const auto question = in.target.find('?');
  out.path = in.target.substr(0, question);
  if (question != std::string::npos) out.query = in.target.substr(question + 1);
  for (const auto& [name, value] : in.headers) out.headers.emplace(name, value);
  out.body = in.body;
  out.remote_address = in.remote_addr;
  return out;
}

void write_response(Response&& in, httplib::Response& out) {
  out.status = in.status;
  for (const auto& [name, value] : in.headers) out.set_header(name, value);
  out.body = std::move(in.body);
}

void log_request(const httplib::Request& request, const httplib::Response& response) {
  const auto duration = request_start ? Clock::now() - *request_start : Clock::duration::zero();
  request_start.reset();
  const auto line = request_log_line(request.method, request.target, response.status, duration);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

HttpServer::HttpServer(Handler handler)
    : handler_(std::move(handler)), server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  server_->set_payload_max_length(kMaxBodyBytes);
  server_->set_keep_alive_max_count(kKeepAliveRequests);
  // An idle kept-alive connection holds its worker thread, and stop() waits for it.
  server_->set_keep_alive_timeout(kKeepAliveSeconds);
  server_->set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which would let a second process share the port.
  server_->set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    request_start = Clock::now();
    // Checked before the library matches the path against its patterns.
    if (path_of(request.target).size() <= kMaxPathLength) return httplib::Server::HandlerResponse::Unhandled;
    write_response(error_response(status_error(414)), response);
    return httplib::Server::HandlerResponse::Handled;
  });

  const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    Response answer;
    try {
      answer = handler_(to_request(request));
    } catch (const std::exception&) {
      answer = error_response(status_error(500));
    }
    write_response(std::move(answer), response);
  };
  const std::string any_path = R"([\s\S]*)";
  server_->Get(any_path, dispatch);
  server_->Post(any_path, dispatch);
  server_->Put(any_path, dispatch);
  server_->Patch(any_path, dispatch);
  server_->Delete(any_path, dispatch);
  server_->Options(any_path, dispatch);

  // Errors the library produces itself come without a body; give them the JSON shape.
  server_->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        write_response(error_response(status_error(response.status)), response);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_->set_logger(log_request);
}

HttpServer::~HttpServer() = default;

std::optional<int> HttpServer::bind(const std::string& host, int port) {
  const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return std::nullopt;
  return bound;
}

bool HttpServer::run() {
  {
    std::lock_guard lock(mutex_);
    if (stop_requested_) return true;
    running_ = true;
  }
  const bool ok = server_->listen_after_bind();
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  run_ended_.notify_all();
  return ok;
}

void HttpServer::stop() {
  std::unique_lock lock(mutex_);
  stop_requested_ = true;
  // The library ignores stop() until its accept loop runs, so repeat until run() has returned.
  while (running_) {
    server_->stop();
    run_ended_.wait_for(lock, std::chrono::milliseconds(10));
  }
}

}  // namespace velmor::server
