#pragma once

// The commands the page can call through the bridge. Independent of the web view: the bridge turns
// a script message into a CommandCall and the result into the promise's outcome.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app_context.h"
#include "result.h"

namespace velmor::host {

inline constexpr std::string_view kGreetCommand = "greet";  // {name} -> greeting sentence
inline constexpr std::string_view kOpenCommand = "open";    // {url}  -> null, address opened

struct CommandCall {
  std::string command;
  std::map<std::string, std::string, std::less<>> args;  // the call's string arguments
};

// What the page's promise resolves to: a text, or null when there is nothing to return.
using CommandValue = std::optional<std::string>;

// Runs a call that the permission set allows: `greet` answers with a fixed sentence holding the
// name; `open` hands the address to the system's default handler for its scheme. Errors: a command
// outside the set (unknown ones included), a missing argument, an address that
// checked_open_address refuses, or no handler for it.
Result<CommandValue> run_command(const PermissionSet& permissions, const CommandCall& call);

}  // namespace velmor::host
