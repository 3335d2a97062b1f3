/*
 * Runs an httplib server on its own thread: the constructor binds a loopback port the system
 * picks, mounts the pages folder at the root, registers the report handler and only then starts
 * listening. The handler stores each report under the shared mutex and signals the condition
 * variable that wait_for_report blocks on.
 */
#include "test_server.h"

#include <stdexcept>

#include "eventually.h"

namespace velmor::host::testing {

TestServer::TestServer(const std::filesystem::path& pages) {
  // One request per connection: a connection kept alive would hold up stop() for its timeout.
  server_.set_keep_alive_max_count(1);
  server_.set_mount_point("/", pages.string());
  server_.Post(R"(/report/([\w-]+))", [this](const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard lock(mutex_);
      // A second POST under the same name replaces the earlier body.
      reports_[request.matches[1]] = request.body;
    }
    reported_.notify_all();
    response.status = 204;
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  // httplib reports a failed bind as a port that is not positive.
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind a loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

TestServer::~TestServer() {
  // stop() only takes effect once the server runs.
  eventually([&] { return server_.is_running(); }, std::chrono::seconds(5));
  server_.stop();
  thread_.join();
}

std::string TestServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::optional<std::string> TestServer::wait_for_report(const std::string& name, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate is checked before waiting, so a report that already arrived returns at once; a
  // timeout gives nullopt.
  if (!reported_.wait_for(lock, limit, [&] { return reports_.count(name) > 0; })) return std::nullopt;
  return reports_[name];
}

}  // namespace velmor::host::testing
