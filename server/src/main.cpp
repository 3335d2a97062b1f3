// velmor-server: the Velmor Mail service. See --help for its options.
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "account_settings.h"
#include "accounts.h"
#include "addresses.h"
#include "api_routes.h"
#include "http_adapter.h"
#include "http_captcha_verifier.h"
#include "options.h"
#include "products.h"
#include "rate_limiter.h"
#include "router.h"
#include "secret_box.h"
#include "sessions.h"
#include "sqlite_store.h"
#include "stop_on_signal.h"
#include "two_factor.h"

namespace {

namespace fs = std::filesystem;
using namespace velmor::server;

// Bad options exit with 2, any other failure with 1.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// An unset variable becomes "", so parse_options never sees null.
std::string environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The data directory holds every account's mail: only its owner may enter a new one.
bool prepare_data_dir(const fs::path& directory) {
  std::error_code error;
  // Only a newly created directory is narrowed to owner_all; an existing one keeps its mode. A
  // failed permissions call also sets error, which fails the check below.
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

// The first line of the file, without its line break; nullopt when it cannot be read or is empty.
std::optional<std::string> read_secret(const fs::path& file) {
  std::ifstream in(file);
  std::string secret;
  // Only the first line counts: a file whose first line is empty gives nullopt even if later lines
  // hold text.
  if (!in || !std::getline(in, secret) || secret.empty()) return std::nullopt;
  return secret;
}

// "scheme://authority" of an http(s) address.
std::string origin_of(const std::string& url) { return url.substr(0, url.find('/', url.find("://") + 3)); }

int serve(const Options& options) {
  if (!prepare_data_dir(options.data_dir)) return kExitFailure;
  // A missing client only warns; the API still serves.
  if (!fs::exists(options.client_dir / "index.html")) {
    std::cerr << "velmor-server: no web client in " << options.client_dir
              << " (build it with npm run build:client); pages will answer 404\n";
  }

  // Stays null without a secret file; services receive captcha.get(), so they see nullptr and
  // captcha checks are off.
  std::unique_ptr<HttpCaptchaVerifier> captcha;
  if (!options.captcha_secret_file.empty()) {
    const auto secret = read_secret(options.captcha_secret_file);
    if (!secret) {
      std::cerr << "velmor-server: cannot read a captcha secret from " << options.captcha_secret_file << "\n";
      return kExitFailure;
    }
    captcha = std::make_unique<HttpCaptchaVerifier>(options.captcha_verify_url, *secret);
  }

  // Each service keeps references to objects declared above it, so this order builds dependencies
  // first and destroys them last.
  SqliteStore store(options.data_dir);
  const SecretBox secret_box(options.data_dir);
  RateLimiter limiter;
  Sessions sessions(store, std::chrono::seconds(options.session_lifetime_seconds));
  TwoFactor two_factor(store, secret_box, limiter, options.mail_domain);
  Accounts accounts(store, sessions, two_factor, limiter, captcha.get());
  Addresses addresses(store, options.mail_domain, captcha.get());
  AccountSettings settings(store);
  Mailboxes mailboxes(store);
  Messages messages(store);
  // SqliteStore serves as both the Store and the MailStore argument.
  MailSubmit submit(store, store, options.mail_domain);
  Contacts contacts(store, store, options.mail_domain);

  // Built once the port is known, before the server runs: the checkout needs the public address.
  std::optional<Router> router;
  // The handler reads router only when a request arrives, so it can be emplaced after bind, before
  // run.
  HttpServer server([&router](const Request& request) { return router->handle(request); });
  // Before the server starts its threads, so that they all leave the signals to the waiter.
  const StopOnSignal stop_on_signal([&server] { server.stop(); });

  // bind gives the port actually bound, and that port, not the requested one, goes into address.
  const auto port = server.bind(options.listen.host, options.listen.port);
  if (!port) {
    std::cerr << "velmor-server: cannot listen on " << options.listen.to_string() << "\n";
    return kExitFailure;
  }
  const std::string address = "http://" + ListenAddress{options.listen.host, *port}.to_string();
  // Without a configured public URL, the local listen address stands in for it.
  const std::string public_url = options.public_url.empty() ? address : options.public_url;

  auto return_origins = options.allowed_origins;
  return_origins.push_back(origin_of(public_url));
  return_origins.push_back(address);
  Products products(store, options.mail_domain, public_url, return_origins);
  const ApiServices services{accounts,
                             sessions,
                             two_factor,
                             addresses,
                             settings,
                             products,
                             mailboxes,
                             messages,
                             submit,
                             contacts,
                             limiter,
                             RateLimit{static_cast<double>(options.auth_limit_per_minute), std::chrono::seconds(60)},
                             captcha.get()};
  // CORS gets only the configured origins, not the return origins added for checkout.
  router.emplace(CorsPolicy(options.allowed_origins), build_api(services), CheckoutPages(products),
                 ClientFiles(options.client_dir));

  std::cerr << "velmor-server: mail domain " << options.mail_domain << ", public address " << public_url
            << ", data in " << options.data_dir << (captcha ? ", captcha on" : "") << "\n";
  // Printed to stdout only once the port is bound; diagnostics go to stderr.
  std::cout << "listening on " << address << std::endl;

  // run blocks until the signal handler calls server.stop.
  return server.run() ? EXIT_SUCCESS : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Skips argv[0], the program name.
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
