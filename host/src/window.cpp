/*
 * Builds and runs the application's one window. run_app first puts the GL-avoiding variables into
 * the environment and names the program after the application identifier. It then runs a
 * non-unique GtkApplication whose activate handler does the rest. On activation it makes a web
 * context with per-identifier data and cache directories and the asset scheme, then a content
 * manager carrying the link-interception script and the command bridge. A web view using both goes
 * into a window shaped by the window settings and loads the start address. Host carries the
 * context into the callback and keeps the web context for as long as run_app runs.
 */
#include "window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "asset_scheme.h"
#include "command_bridge.h"
#include "gobject_ptr.h"
#include "link_interception_script.h"
#include "rendering_environment.h"

namespace velmor::host {
namespace {

// Drops this function's reference to the user script when the unique_ptr goes, which is after
// add_script has handed it to the content manager.
struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};

// Passed to on_activate as signal user data. It lives on run_app's stack, so it outlives the event
// loop. web_context stays null until activation fills it.
struct Host {
  const AppContext& context;
  GObjectPtr<WebKitWebContext> web_context;
};

// Cookies, local storage and service workers persist per user and application identifier.
GObjectPtr<WebKitWebContext> make_web_context(const AppContext& context) {
  // A NUL-terminated copy of the identifier for the C calls below.
  const std::string identifier(context.description.identifier);
  // Under the default XDG layout this is ~/.local/share/<identifier>, and the cache path below is
  // ~/.cache/<identifier>.
  const GCharPtr data_dir{g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr)};
  const GCharPtr cache_dir{g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr)};
  const GObjectPtr<WebKitWebsiteDataManager> data{WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.get(), "base-cache-directory",
                   cache_dir.get(), nullptr))};
  // The web context holds the manager from here on; `data` releases only this function's reference
  // on return.
  GObjectPtr<WebKitWebContext> web_context{webkit_web_context_new_with_website_data_manager(data.get())};
  register_asset_scheme(web_context.get(), context.assets);
  return web_context;
}

GObjectPtr<WebKitUserContentManager> make_user_content(const AppContext& context) {
  GObjectPtr<WebKitUserContentManager> content{webkit_user_content_manager_new()};
  // A NUL-terminated copy of the script source for webkit_user_script_new.
  const std::string source(kLinkInterceptionScript);
  // The app's own page only, not the frames inside it.
  const std::unique_ptr<WebKitUserScript, UserScriptUnref> script{
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)};
  webkit_user_content_manager_add_script(content.get(), script.get());
  connect_command_bridge(content.get(), context.permissions);
  return content;
}

void on_activate(GtkApplication* application, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  const WindowSettings& settings = host.context.window;

  // Stored in host rather than a local, so the context stays referenced until run_app returns, not
  // just until this callback ends.
  host.web_context = make_web_context(host.context);
  // The view takes its own reference through the construct property below; this local one is
  // released when the callback returns.
  const auto content = make_user_content(host.context);
  // A floating widget: the window's container takes it over.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.web_context.get(),
                                            "user-content-manager", content.get(), nullptr));
  WebKitSettings* view_settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  // VELMOR_HOST_DEVELOPMENT is fixed when the host is built, so the inspector exists only in
  // builds that set it.
  webkit_settings_set_enable_developer_extras(view_settings, VELMOR_HOST_DEVELOPMENT);
  // Without a DMA-BUF renderer a composited page would have no backing store to land in.
  webkit_settings_set_hardware_acceleration_policy(view_settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  GtkWidget* window = gtk_application_window_new(application);
  // The role comes from the window's label, the title from its display title.
  gtk_window_set_role(GTK_WINDOW(window), std::string(settings.label).c_str());
  gtk_window_set_title(GTK_WINDOW(window), std::string(settings.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), settings.width, settings.height);
  gtk_window_set_resizable(GTK_WINDOW(window), settings.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), settings.decorated);
  gtk_container_add(GTK_CONTAINER(window), view);

  // The load starts whether or not the window is shown; a window with visible off still exists and
  // loads, hidden.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), settings.start_url.c_str());
  if (settings.visible) gtk_widget_show_all(window);
}

}  // namespace

int run_app(const AppContext& context) {
  // Must run before g_application_run, because GTK opens the display while the application starts
  // up and reads these variables then.
  keep_gl_out_of_process();
  Host host{context, nullptr};
  const std::string identifier(context.description.identifier);
  // The window's class matches the desktop entry's StartupWMClass.
  g_set_prgname(identifier.c_str());
  g_set_application_name(std::string(context.description.product_name).c_str());
  // Not unique: a second start opens its own window rather than handing over to the first.
  const GObjectPtr<GtkApplication> application{gtk_application_new(identifier.c_str(), G_APPLICATION_NON_UNIQUE)};
  g_signal_connect(application.get(), "activate", G_CALLBACK(on_activate), &host);
  // Passing no arguments keeps GApplication from parsing the process's command line. The event
  // loop's exit status becomes run_app's return value.
  return g_application_run(G_APPLICATION(application.get()), 0, nullptr);
}

}  // namespace velmor::host
