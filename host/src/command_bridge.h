#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "app_context.h"

namespace velmor::host {

// The page calls a command with
//   window.webkit.messageHandlers.velmor.postMessage({command: "greet", args: {name: "Ada"}})
// and gets a promise that always settles: with the command's value (a string, or null), or
// rejected with the reason for a malformed call, an unknown command or a failed one.
inline constexpr std::string_view kBridgeName = "velmor";

// `permissions` must outlive `manager`.
void connect_command_bridge(WebKitUserContentManager* manager, const PermissionSet& permissions);

}  // namespace velmor::host
