/*
 * Runs the page's commands after checking them against the permission set. Each command pulls its
 * required string argument from the call. greet builds a sentence from that argument, and open
 * validates it with checked_open_address before launching the system's default handler. Every
 * failure comes back as an Error whose message is passed to the page.
 */
#include "commands.h"

#include <gio/gio.h>

#include "gobject_ptr.h"
#include "link_policy.h"
#include "rendering_environment.h"

namespace velmor::host {
namespace {

Result<std::string> string_argument(const CommandCall& call, std::string_view name) {
  const auto it = call.args.find(name);
  if (it == call.args.end()) {
    // For example, a greet call without a name gives: greet expects the string argument "name".
    return Error{call.command + " expects the string argument \"" + std::string(name) + "\""};
  }
  return it->second;
}

std::string greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! Welcome to Velmor Mail.";
}

Status open_with_default_handler(std::string_view address) {
  const auto checked = checked_open_address(address);
  if (!checked) return checked.error();

  const auto launch_context = launch_context_without_host_settings();
  GErrorSlot error;
  // Launches the address that checked_open_address returned, which is the input unchanged.
  if (!g_app_info_launch_default_for_uri(checked->c_str(), launch_context.get(), error.out())) {
    // GLib's message may quote the address; the page gets a plain reason instead.
    return Error{"no application could open the address"};
  }
  return Done{};
}

}  // namespace

Result<CommandValue> run_command(const PermissionSet& permissions, const CommandCall& call) {
  // This check comes first, so a command that is implemented but missing from the set is reported
  // as unknown.
  if (!permissions.allows(call.command)) return Error{"unknown command \"" + call.command + "\""};

  if (call.command == kGreetCommand) {
    const auto name = string_argument(call, "name");
    if (!name) return name.error();
    return CommandValue{greeting(*name)};
  }
  if (call.command == kOpenCommand) {
    const auto url = string_argument(call, "url");
    if (!url) return url.error();
    const auto opened = open_with_default_handler(*url);
    if (!opened) return opened.error();
    return CommandValue{std::nullopt};
  }
  // Reached by a command the set allows that neither branch implements.
  return Error{"unknown command \"" + call.command + "\""};
}

}  // namespace velmor::host
