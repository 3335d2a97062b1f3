#include "rendering_environment.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace velmor::host {
namespace {

// Written once, before any thread starts.
std::vector<std::string>& added_variables() {
  static std::vector<std::string> names;
  return names;
}

void set_unless_present(const char* name, const std::string& value) {
  if (g_getenv(name) != nullptr) return;
  g_setenv(name, value.c_str(), TRUE);
  added_variables().emplace_back(name);
}

// The first DRM render node, the one WebKit falls back to itself; "/dev/null" when there is none.
std::string render_node() {
  for (int minor = 128; minor < 192; ++minor) {
    const std::string path = "/dev/dri/renderD" + std::to_string(minor);
    if (access(path.c_str(), F_OK) == 0) return path;
  }
  return "/dev/null";
}

}  // namespace

void keep_gl_out_of_process() {
  set_unless_present("GDK_GL", "disable");
  set_unless_present("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  // Named here, WebKit needs no GL display to find one.
  set_unless_present("WEBKIT_WEB_RENDER_DEVICE_FILE", render_node());
}

GObjectPtr<GAppLaunchContext> launch_context_without_host_settings() {
  GObjectPtr<GAppLaunchContext> context{g_app_launch_context_new()};
  for (const auto& name : added_variables()) g_app_launch_context_unsetenv(context.get(), name.c_str());
  return context;
}

}  // namespace velmor::host
