// velmor-server: the Velmor Mail service. See --help for its options.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "http_adapter.h"
#include "options.h"
#include "router.h"
#include "stop_on_signal.h"

namespace {

namespace fs = std::filesystem;
using namespace velmor::server;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::string environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The data directory holds every account's mail: only its owner may enter a new one.
bool prepare_data_dir(const fs::path& directory) {
  std::error_code error;
  if (fs::create_directories(directory, error)) {
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
  }
  if (error || !fs::is_directory(directory)) {
    std::cerr << "velmor-server: cannot create the data directory " << directory << ": "
              << (error ? error.message() : "not a directory") << "\n";
    return false;
  }
  return true;
}

int serve(const Options& options) {
  if (!prepare_data_dir(options.data_dir)) return kExitFailure;
  if (!fs::exists(options.client_dir / "index.html")) {
    std::cerr << "velmor-server: no web client in " << options.client_dir
              << " (build it with npm run build:client); pages will answer 404\n";
  }

  const Router router(CorsPolicy(options.allowed_origins), ApiRouter(), ClientFiles(options.client_dir));
  HttpServer server([&router](const Request& request) { return router.handle(request); });
  // Before the server starts its threads, so that they all leave the signals to the waiter.
  const StopOnSignal stop_on_signal([&server] { server.stop(); });

  const auto port = server.bind(options.listen.host, options.listen.port);
  if (!port) {
    std::cerr << "velmor-server: cannot listen on " << options.listen.to_string() << "\n";
    return kExitFailure;
  }
  const std::string address = "http://" + ListenAddress{options.listen.host, *port}.to_string();
  std::cerr << "velmor-server: mail domain " << options.mail_domain << ", public address "
            << (options.public_url.empty() ? address : options.public_url) << ", data in " << options.data_dir
            << "\n";
  std::cout << "listening on " << address << std::endl;

  return server.run() ? EXIT_SUCCESS : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = parse_options(args, {environment_variable("XDG_DATA_HOME"), environment_variable("HOME")});
    if (std::holds_alternative<ShowHelp>(parsed)) {
      std::cout << usage();
      return EXIT_SUCCESS;
    }
    if (const auto* error = std::get_if<OptionsError>(&parsed)) {
      std::cerr << "velmor-server: " << error->message << "\nTry velmor-server --help\n";
      return kExitUsage;
    }
    return serve(std::get<Options>(parsed));
  } catch (const std::exception& error) {
    std::cerr << "velmor-server: " << error.what() << "\n";
    return kExitFailure;
  }
}
