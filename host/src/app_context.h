#pragma once

// Everything the host is configured with, fixed at build time except the start address.

#include <string>
#include <string_view>
#include <vector>

#include "asset_store.h"
#include "result.h"

namespace velmor::host {

struct AppDescription {
  std::string_view product_name;  // "VelmorMail Beta"
  std::string_view version;       // "0.1.0"
  std::string_view identifier;    // "com.velmor.app"; also names the web view's data folders
};

struct WindowSettings {
  std::string_view label;
  std::string_view title;
  int width;   // inner size in logical pixels
  int height;
  bool resizable;
  bool decorated;
  bool visible;
  std::string start_url;
};

// The commands the page in the window may call.
struct PermissionSet {
  std::vector<std::string_view> commands;

  bool allows(std::string_view command) const;
};

struct AppContext {
  AppDescription description;
  WindowSettings window;
  PermissionSet permissions;
  AssetStore assets;
};

// The start address compiled in (the development server's in a development build).
std::string_view default_start_url();

AppContext build_context(std::string start_url);

// Builds the context on a thread with an 8 MiB stack and waits for it. The only error is
// "unable to create thread with 8MiB stack".
Result<AppContext> build_context_on_large_stack(std::string start_url);

}  // namespace velmor::host
