// The server as a process: options, data directory, log, signals.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/server_process.h"
#include "test_support/service_test.h"
#include "test_support/temp_dir.h"

namespace velmor::server::testing {
namespace {

namespace fs = std::filesystem;

// Each bad command line exits with code 2 and an error on stderr that names the problem and points
// to --help.
TEST(ServerOptionsTest, RejectsBadOptionsWithExitCode2) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--listen", "127.0.0.1:99999"}, "--listen: expected HOST:PORT"},
      {{"--listen", "127.0.0.1"}, "--listen: expected HOST:PORT"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--allow-origin", "*"}, "--allow-origin: expected an origin"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.front());
    const auto result = run_server(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
  }
}

TEST(ServerOptionsTest, HelpListsEveryOption) {
  // Help exits with 0 and prints to stdout.
  const auto result = run_server({"--help"});
  EXPECT_EQ(result.exit_code, 0);
  for (const char* option : {"--listen", "--data-dir", "--client-dir", "--mail-domain", "--public-url",
                             "--allow-origin", "--captcha-secret-file", "--captcha-verify-url", "--session-lifetime",
                             "--auth-limit", "--help"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

TEST(ServerOptionsTest, FailsWhenThePortIsTaken) {
  const TempDir temp;
  const ServerProcess first({"--data-dir", (temp.path() / "data").string()});
  // The second server shares the data directory and is pointed at the port the first already
  // holds, so it fails to bind.
  const auto second = run_server(
      {"--listen", "127.0.0.1:" + std::to_string(first.port()), "--data-dir", (temp.path() / "data").string()});
  // Exit code 1, unlike the option errors' 2.
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos)
      << second.err;
}

TEST(ServerDataDirTest, CreatesTheDataDirectoryForItsOwnerOnly) {
  const TempDir temp;
  // Several missing parents are created along the way.
  const auto given = temp.path() / "a/b/data";
  const ServerProcess server({"--data-dir", given.string()});
  ASSERT_TRUE(fs::is_directory(given));
  // Exactly owner read, write and execute, nothing for group or others.
  EXPECT_EQ(fs::status(given).permissions(), fs::perms::owner_all);
}

TEST(ServerDataDirTest, DefaultsToXdgDataHome) {
  const TempDir temp;
  // With no --data-dir, the data directory goes under XDG_DATA_HOME.
  const ServerProcess server({}, {"XDG_DATA_HOME=" + temp.path().string()});
  EXPECT_TRUE(fs::is_directory(temp.path() / "velmor"));
}

TEST(ServerSignalTest, StopsCleanlyOnSigintAndSigterm) {
  // Each signal gets its own process and data directory.
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const TempDir temp;
    ServerProcess server({"--data-dir", temp.path().string()});
    // With an idle kept-alive connection, which shutdown waits for.
    auto http = server.client();
    // The connection stays open and idle after the ping, so stopping must not hang on it.
    http.set_keep_alive(true);
    ASSERT_TRUE(http.Get("/v1/ping"));
    // stop sends the signal and yields the exit code, which must be 0.
    EXPECT_EQ(server.stop(signal), 0);
  }
}

using RequestLogTest = ServiceTest;

TEST_F(RequestLogTest, LogsEachRequestWithoutSecrets) {
  ASSERT_TRUE(client().Get("/mailbox/INBOX?token=QUERY-SECRET", {{"Authorization", "Bearer HEADER-SECRET"}}));
  ASSERT_TRUE(client().Get("/app/encrypted-content/PATH-SECRET"));
  ASSERT_TRUE(
      client().Post("/v1/auth/sign-in", R"({"username":"nobody.here","password":"BODY-SECRET"})", "application/json"));

  // The line is written once the answer went out, so give it a moment.
  std::string log;
  // Polls every 10 ms for up to two seconds; the sign-in is the last request, so its line
  // appearing means the earlier ones are logged too.
  for (int attempt = 0; attempt < 200 && log.find("POST /v1/auth/sign-in 401") == std::string::npos; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = server_->log();
  }
  // The query string, and with it the token, is left out of the logged path.
  EXPECT_NE(log.find("GET /mailbox/INBOX 200 "), std::string::npos) << log;
  // The path segment after encrypted-content is replaced by "[key]".
  EXPECT_NE(log.find("GET /app/encrypted-content/[key] 302 "), std::string::npos) << log;
  // 401 because the user does not exist.
  EXPECT_NE(log.find("POST /v1/auth/sign-in 401 "), std::string::npos) << log;
  // No secret from the query, header, path or body may appear anywhere in the log.
  for (const char* secret : {"QUERY-SECRET", "HEADER-SECRET", "PATH-SECRET", "BODY-SECRET"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace velmor::server::testing
