// Command dispatch without a web view. Opening an allowed address reaches the system's handler and
// is covered by the window tests.

#include "commands.h"

#include <gtest/gtest.h>

namespace velmor::host {
namespace {

// Allows both commands, so the cases using it fail only for the reason they name.
const PermissionSet kAll{{kGreetCommand, kOpenCommand}};

TEST(RunCommand, GreetAnswersWithTheName) {
  // A call is a command name plus named string arguments.
  const auto result = run_command(kAll, {"greet", {{"name", "Ada"}}});
  ASSERT_TRUE(result) << result.error().message;
  // The first check is on the Result, the second on the value it holds, which must be present
  // before being dereferenced.
  ASSERT_TRUE(*result);
  EXPECT_EQ(**result, "Hello, Ada! Welcome to Velmor Mail.");
}

TEST(RunCommand, RefusesCallsItCannotRun) {
  const struct {
    const char* why;
    PermissionSet permissions;
    CommandCall call;
    std::string_view error_mentions;
  } cases[] = {
      {"unknown command", kAll, {"format-disk", {}}, "format-disk"},
      {"empty command", kAll, {"", {}}, "unknown"},
      {"not in the permission set", PermissionSet{{kOpenCommand}}, {"greet", {{"name", "Ada"}}}, "greet"},
      {"greet without a name", kAll, {"greet", {{"nom", "Ada"}}}, "name"},
      {"open without an address", kAll, {"open", {}}, "url"},
      {"open with a refused scheme", kAll, {"open", {{"url", "ftp://files.example/file"}}}, "ftp"},
      {"open with javascript:", kAll, {"open", {{"url", "javascript:alert(1)"}}}, "javascript"},
      {"open with a relative address", kAll, {"open", {{"url", "/inbox"}}}, "absolute"},
  };
  // Every case must fail, and its message must contain the named fragment. The unknown command's
  // own name is echoed, while the empty name gets "unknown".
  for (const auto& c : cases) {
    const auto result = run_command(c.permissions, c.call);
    ASSERT_FALSE(result) << c.why;
    EXPECT_NE(result.error().message.find(c.error_mentions), std::string::npos)
        << c.why << ": " << result.error().message;
  }
}

}  // namespace
}  // namespace velmor::host
