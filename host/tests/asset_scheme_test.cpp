// The asset store served on velmor://app/ to a real web view (under Xvfb), read back by the page.

#include "asset_scheme.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <string>
#include <thread>

#include "gobject_ptr.h"

namespace velmor::host {
namespace {

using namespace std::chrono_literals;

// Runs the main loop until `done` or the time is up.
bool spin_until(const bool& done, std::chrono::seconds limit = 30s) {
  // steady_clock, so a change of wall-clock time cannot stretch or cut the 30-second default.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done && std::chrono::steady_clock::now() < deadline) {
    // Non-blocking iteration so `done` is checked after every dispatched event. When nothing was
    // pending it sleeps 2 ms rather than spinning a core.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(2ms);
  }
  return done;
}

// Indent 0 gives compact JSON such as [true,"object"], which is the form the expected strings are
// written in. GCharPtr frees the C string once it is copied.
std::string json_of(JSCValue* value) { return GCharPtr{jsc_value_to_json(value, 0)}.get(); }

struct LoadState {
  bool done = false;
  bool failed = false;
};

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // WebKit emits FINISHED after load-failed as well, so `done` alone cannot tell success. load()
  // therefore also checks `failed`.
  if (event == WEBKIT_LOAD_FINISHED) static_cast<LoadState*>(data)->done = true;
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, char*, GError*, gpointer data) {
  static_cast<LoadState*>(data)->failed = true;
  // FALSE lets WebKit's own handling of the failure go on, so the load still reaches FINISHED.
  return FALSE;
}

class AssetSchemeTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite; without a display every test here would fail on the first
  // widget.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (Xvfb)"; }

  void SetUp() override {
    // Ephemeral, so no cookies or storage written by one test reach the next.
    context_.reset(webkit_web_context_new_ephemeral());
    register_asset_scheme(context_.get(), store_);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), nullptr));
    // An offscreen window gives the view a realized, sized widget tree without showing anything on
    // screen.
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
  }

  // Destroying the window also destroys the view it contains; context_ is then released by its
  // GObjectPtr when the fixture goes.
  void TearDown() override { gtk_widget_destroy(window_); }

  // Loads `uri`; true once it finished, false if it failed or timed out.
  bool load(const std::string& uri) {
    LoadState state;
    // The handlers point at the local `state`, so both are disconnected before load() returns.
    const auto finished = g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), &state);
    const auto failed = g_signal_connect(view_, "load-failed", G_CALLBACK(on_load_failed), &state);
    webkit_web_view_load_uri(view_, uri.c_str());
    // The timeout result is not needed here; `state.done` already says whether FINISHED arrived.
    spin_until(state.done);
    g_signal_handler_disconnect(view_, finished);
    g_signal_handler_disconnect(view_, failed);
    return state.done && !state.failed;
  }

  // Runs `body` as an async function in the page, with `path` as an argument; its value as JSON,
  // or "error: ..." if it threw.
  std::string call(const std::string& body, const std::string& path = "") {
    struct State {
      bool done = false;
      std::string result;
    } state;
    // g_variant_dict_end below turns the dictionary into the argument GVariant for the call, so
    // the dictionary needs no clear.
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "path", "s", path.c_str());
    // The body runs as the body of an async function whose parameter `path` comes from the
    // dictionary. -1 means the body is NUL-terminated, and `await` works inside it.
    webkit_web_view_call_async_javascript_function(
        view_, body.c_str(), -1, g_variant_dict_end(&arguments), nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          auto& call_state = *static_cast<State*>(data);
          GErrorSlot error;
          const GObjectPtr<JSCValue> value{
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, error.out())};
          // A thrown exception or rejected promise leaves `value` null, so the message is reported
          // in the "error: ..." form the tests can compare against.
          call_state.result = value ? json_of(value.get()) : std::string("error: ") + error.message();
          call_state.done = true;
        },
        &state);
    if (!spin_until(state.done)) return "error: timed out";
    return state.result;
  }

  const AssetStore store_ = AssetStore::embedded();
  GObjectPtr<WebKitWebContext> context_;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
};

TEST_F(AssetSchemeTest, ServesTheClientPageForARouteWithItsScriptAndStyleSheet) {
  ASSERT_TRUE(load("velmor://app/mailbox/inbox"));
  // The route /mailbox/inbox is not a file, so getting the page with its root element shows the
  // store's fallback to the page.
  EXPECT_EQ(call("return document.getElementById('root') !== null"), "true");
  // The client needs WebCrypto, which only a secure context has.
  EXPECT_EQ(call("return [window.isSecureContext, typeof crypto.subtle, location.origin]"),
            "[true,\"object\",\"velmor://app\"]");
  // link.sheet stays null for a sheet that did not load, and cssRules is empty for one that parsed
  // to nothing.
  EXPECT_EQ(call("const sheets = [...document.querySelectorAll('link[rel=stylesheet]')];"
                 "return sheets.length > 0 &&"
                 "  sheets.every((link) => link.sheet !== null && link.sheet.cssRules.length > 0)"),
            "true")
      << "every style sheet parses";
  // Polls up to 200 times at 25 ms, about 5 seconds, for the client to render into #root.
  EXPECT_EQ(call("const root = document.getElementById('root');"
                 "for (let i = 0; i < 200 && root.childElementCount === 0; ++i)"
                 "  await new Promise((resolve) => setTimeout(resolve, 25));"
                 "return root.childElementCount > 0"),
            "true")
      << "the client's script runs and renders";
}

TEST_F(AssetSchemeTest, AnswersEveryFileWithItsTypeAndThePolicy) {
  ASSERT_TRUE(load("velmor://app/"));
  const std::string fetch_headers =
      "const response = await fetch(path);"
      "const body = await response.arrayBuffer();"
      "return [response.status, response.headers.get('content-type'),"
      "        response.headers.get('content-security-policy'), body.byteLength];";
  // Each stored file is fetched and checked against its path's content type, the store's policy
  // and its decompressed size.
  for (const auto& entry : store_.entries()) {
    const std::string path(entry.path);
    // For a page of 1234 bytes this builds [200,"text/html","<policy>",1234], matching the array
    // the page returns.
    const std::string expected = "[200,\"" + std::string(content_type_for(path)) + "\",\"" +
                                 std::string(store_.content_security_policy()) + "\"," +
                                 std::to_string(entry.size) + "]";
    EXPECT_EQ(call(fetch_headers, path), expected) << path;
  }
}

TEST_F(AssetSchemeTest, ThePagesPolicyIsEnforced) {
  ASSERT_TRUE(load("velmor://app/"));
  // The client build's policy, like the default, has no 'unsafe-eval'.
  EXPECT_EQ(call("try { new Function('return 1')(); return 'allowed'; } catch { return 'blocked'; }"), "\"blocked\"");
}

TEST_F(AssetSchemeTest, HostilePathsGetThePageAndOtherHostsNothing) {
  ASSERT_TRUE(load("velmor://app/"));
  const std::string fetch_page =
      "const response = await fetch(path);"
      "return [response.status, (await response.text()) === (await (await fetch('/index.html')).text())];";
  // Each path is percent-encoded so the browser sends it unchanged. The last one is 10,001 bytes
  // long.
  const std::string hostile[] = {"/..%2f..%2f..%2fetc%2fpasswd", "/%2e%2e/%2e%2e/etc/passwd", "/assets/..%5c..%5cx",
                                 "/index.html%00.js", "/%zz", "/%ff%fe", "/" + std::string(10'000, 'a')};
  for (const auto& path : hostile) {
    // Each must give status 200 and the same text as /index.html. The failure message shows only
    // the first 40 bytes so the long path does not flood the log.
    EXPECT_EQ(call(fetch_page, path), "[200,true]") << path.substr(0, 40);
  }
  // Only the host "app" is served on the scheme, so this load must fail or time out.
  EXPECT_FALSE(load("velmor://elsewhere/index.html"));
}

}  // namespace
}  // namespace velmor::host
