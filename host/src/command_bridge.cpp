/*
 * Links the page's script messages to run_command. connect_command_bridge registers a
 * reply-capable handler named kBridgeName and connects to the signal detailed with that name. Each
 * message is parsed by read_call into a CommandCall, run against the PermissionSet given as signal
 * data, and answered with a string, null or an error message. Returning TRUE from the handler
 * tells WebKit that the reply has been dealt with.
 */
#include "command_bridge.h"

#include <memory>
#include <string>

#include "commands.h"
#include "gobject_ptr.h"

namespace velmor::host {
namespace {

// Frees the NULL-terminated name array returned by jsc_value_object_enumerate_properties.
struct StrvFree {
  void operator()(char** strings) const { g_strfreev(strings); }
};
using GStrvPtr = std::unique_ptr<char*, StrvFree>;

// Copies the GLib-allocated text into a std::string, then frees the GLib copy.
std::string text_of(JSCValue* value) { return GCharPtr{jsc_value_to_string(value)}.get(); }

// {command: string, args?: object}; only string-valued arguments are kept.
Result<CommandCall> read_call(JSCValue* message) {
  // One message serves every shape error, whether the value is not an object, command is not a
  // string, or args is not an object.
  const Error malformed{"a command call is {command: string, args: object}"};
  if (!jsc_value_is_object(message)) return malformed;
  const GObjectPtr<JSCValue> command{jsc_value_object_get_property(message, "command")};
  if (!jsc_value_is_string(command.get())) return malformed;

  CommandCall call{.command = text_of(command.get()), .args = {}};
  const GObjectPtr<JSCValue> args{jsc_value_object_get_property(message, "args")};
  // An absent args property is accepted as a call with no arguments.
  if (jsc_value_is_undefined(args.get())) return call;
  if (!jsc_value_is_object(args.get())) return malformed;

  const GStrvPtr names{jsc_value_object_enumerate_properties(args.get())};
  // The null check on names guards against enumeration returning no array. Properties whose values
  // are not strings are dropped, so {url: 5} later fails as a missing argument.
  for (char** name = names.get(); name != nullptr && *name != nullptr; ++name) {
    const GObjectPtr<JSCValue> arg{jsc_value_object_get_property(args.get(), *name)};
    if (jsc_value_is_string(arg.get())) call.args.emplace(*name, text_of(arg.get()));
  }
  return call;
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  const auto& permissions = *static_cast<const PermissionSet*>(data);
  const auto call = read_call(message);
  // A parse error is recast as Result<CommandValue> so that one reply path serves both kinds of
  // error.
  const auto result = call ? run_command(permissions, *call) : Result<CommandValue>(call.error());
  if (!result) {
    webkit_script_message_reply_return_error_message(reply, result.error().message.c_str());
    return TRUE;
  }
  JSCContext* js = jsc_value_get_context(message);
  // A nullopt value becomes JavaScript null, any other value a JavaScript string.
  const GObjectPtr<JSCValue> value{*result ? jsc_value_new_string(js, (*result)->c_str()) : jsc_value_new_null(js)};
  webkit_script_message_reply_return_value(reply, value.get());
  return TRUE;
}

}  // namespace

void connect_command_bridge(WebKitUserContentManager* manager, const PermissionSet& permissions) {
  const std::string name(kBridgeName);
  const std::string signal = "script-message-with-reply-received::" + name;
  // The detail after "::" limits the handler to messages for this name. The permission set is
  // passed as gpointer but only read.
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_script_message), const_cast<PermissionSet*>(&permissions));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
}

}  // namespace velmor::host
