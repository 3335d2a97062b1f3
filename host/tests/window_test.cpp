// The velmor-mail program itself under Xvfb: its window, the client page, link clicks reaching the
// system's handler, and the command bridge. Pages come from a real HTTP server on loopback; opened
// addresses are observed through a desktop entry registered as the default handler.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/desktop_session.h"
#include "support/eventually.h"
#include "support/test_server.h"
#include "support/x11_display.h"

namespace velmor::host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::DesktopSession;
using testing::eventually;
using testing::run_to_end;
using testing::TestServer;
using testing::X11Display;

constexpr std::string_view kTitle = "Velmor Mail Beta";

// A report is lines of tab-separated fields; the first field names the line.
std::map<std::string, std::vector<std::string>> parse_report(const std::string& body) {
  std::map<std::string, std::vector<std::string>> lines;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream fields_in(line);
    for (std::string field; std::getline(fields_in, field, '\t');) fields.push_back(field);
    if (!fields.empty()) lines[fields.front()] = std::vector<std::string>(fields.begin() + 1, fields.end());
  }
  return lines;
}

// The files of GL drivers (and the compiler the software one pulls in) that a process has mapped.
std::set<std::string> gl_driver_files(pid_t pid) {
  static constexpr std::string_view kDriverMarks[] = {"_dri.so", "libEGL_", "libGLX_", "libLLVM", "libgallium"};
  std::set<std::string> files;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash);
    for (const auto mark : kDriverMarks) {
      if (file.find(mark) != std::string::npos) files.insert(file);
    }
  }
  return files;
}

std::string hex(X11Display::WindowId window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

class HostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x11_.ok()) << "needs a display (Xvfb)"; }

  void start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VELMOR_MAIL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    host_ = std::make_unique<ChildProcess>(argv, session_.environment(), session_.root() / "host.log");
    ASSERT_TRUE(host_->started());
  }

  // The host's one window, once it is mapped.
  std::optional<X11Display::WindowId> main_window() {
    if (!eventually([&] { return x11_.windows_titled(kTitle).size() == 1 || !host_->running(); })) return std::nullopt;
    const auto windows = x11_.windows_titled(kTitle);
    if (windows.size() != 1) return std::nullopt;
    return windows.front();
  }

  // The client's page, eventually: mostly white, with some text on it.
  bool client_page_shown(X11Display::WindowId window) {
    return eventually([&] {
      const auto pixels = x11_.tally_pixels(window);
      return pixels.white > pixels.total / 2 && pixels.dark > 500;
    });
  }

  // A real pointer click at a point of the window.
  static bool click(X11Display::WindowId window, int x, int y) {
    return run_to_end({"xdotool", "mousemove", "--window", hex(window), std::to_string(x), std::to_string(y),
                       "click", "1"},
                      10s) == 0;
  }

  DesktopSession session_;
  X11Display x11_;
  TestServer server_{VELMOR_TEST_PAGES_DIR};
  // Declared last so it goes first, closing its connections before the server stops.
  std::unique_ptr<ChildProcess> host_;
};

TEST_F(HostWindowTest, ShowsTheClientPageInItsWindowAndExitsWhenTheWindowCloses) {
  start({"--start-url", "velmor://app/"});
  const auto window = main_window();
  ASSERT_TRUE(window) << host_->output();

  const auto size = x11_.size(*window);
  EXPECT_EQ(size.width, 1280);
  EXPECT_EQ(size.height, 720);
  EXPECT_EQ(x11_.text_property(*window, "WM_WINDOW_ROLE"), "main");
  EXPECT_EQ(x11_.text_property(*window, "WM_CLASS").value_or("").substr(0, 15), "com.velmor.app/");
  EXPECT_TRUE(x11_.resizable(*window));
  EXPECT_TRUE(x11_.decorated(*window));

  EXPECT_TRUE(client_page_shown(*window)) << "the client page never showed\n" << host_->output();
  const fs::path artifacts = VELMOR_TEST_ARTIFACTS_DIR;
  fs::create_directories(artifacts);
  EXPECT_EQ(run_to_end({"import", "-window", hex(*window), (artifacts / "host-window.png").string()}, 30s), 0);

  x11_.request_close(*window);
  EXPECT_EQ(host_->wait_for_exit(15s), 0) << host_->output();
}

// The page is painted without GL in the host's own process: a GL driver mapped there costs tens
// of MB of resident memory.
TEST_F(HostWindowTest, PaintsThePageWithoutLoadingAGlDriver) {
  start({"--start-url", "velmor://app/"});
  const auto window = main_window();
  ASSERT_TRUE(window) << host_->output();
  ASSERT_TRUE(client_page_shown(*window)) << "the client page never showed\n" << host_->output();

  EXPECT_EQ(gl_driver_files(host_->pid()), std::set<std::string>{});
}

TEST_F(HostWindowTest, RoutesLinkClicksToTheSystemHandlerByTheInterceptionRule) {
  // What the host's script must do with each scripted click of links.html.
  const std::map<std::string, std::string> expected_outcomes = {
      {"other-origin-blank", "intercepted"},
      {"http-other-origin-blank", "intercepted"},
      {"meta-held", "left"},
      {"alt-held", "left"},
      {"middle-button", "left"},
      {"secondary-button", "left"},
      {"same-origin-blank", "left"},
      {"mailto-blank", "intercepted"},
      {"tel-blank", "intercepted"},
      {"ftp-blank", "left"},
      {"javascript-blank", "left"},
      {"shadow-root-blank", "intercepted"},
      {"ctrl-held", "intercepted"},
      {"shift-held", "intercepted"},
      {"no-target", "left"},
      {"self-target", "left"},
      {"handled-by-page", "left"},
      {"no-address", "left"},
  };

  start({"--start-url", server_.url("/links.html")});
  const auto body = server_.wait_for_report("links", 60s);
  ASSERT_TRUE(body) << "the page never reported\n" << host_->output();
  auto report = parse_report(*body);

  std::multiset<std::string> expected_opened;
  for (const auto& [name, outcome] : expected_outcomes) {
    ASSERT_EQ(report[name].size(), 2u) << name;
    EXPECT_EQ(report[name][1], outcome) << name << " " << report[name][0];
    if (outcome == "intercepted") expected_opened.insert(report[name][0]);
  }
  ASSERT_EQ(report["direct-open"].size(), 2u);
  EXPECT_EQ(report["direct-open"][1], "opened");
  expected_opened.insert(report["direct-open"][0]);

  // Real pointer clicks: an outbound link, then a same-origin new window left to the page.
  const auto window = main_window();
  ASSERT_TRUE(window) << host_->output();
  ASSERT_TRUE(click(*window, 200, 25));
  EXPECT_EQ(server_.wait_for_report("real-outbound", 30s).value_or("no report"), "intercepted");
  expected_opened.insert("https://other.example/real-click");

  ASSERT_TRUE(click(*window, 200, 85));
  EXPECT_EQ(server_.wait_for_report("real-new-window", 30s).value_or("no report"), "left");
  EXPECT_TRUE(host_->running()) << "a new-window request stopped the host\n" << host_->output();
  EXPECT_EQ(x11_.windows_titled(kTitle).size(), 1u);

  EXPECT_TRUE(eventually([&] { return session_.opened_addresses().size() >= expected_opened.size(); }));
  EXPECT_EQ(session_.opened_addresses(), expected_opened);
}

TEST_F(HostWindowTest, BridgeSettlesEveryCallAndOpensOnlyAllowedAddresses) {
  // Each call of bridge.html: the exact outcome, or the start of a refusal and a word it must name.
  const struct {
    std::string_view name;
    std::string_view outcome;
    std::string_view mentions;
  } expected[] = {
      {"greet", "resolved \"Hello, Ada! Welcome to Velmor Mail.\"", ""},
      {"greet-without-name", "rejected ", "name"},
      {"greet-with-number", "rejected ", "name"},
      {"unknown-command", "rejected ", "format-disk"},
      {"not-an-object", "rejected ", "command"},
      {"command-not-a-string", "rejected ", "command"},
      {"open-https", "resolved null", ""},
      {"open-ftp", "rejected ", "ftp"},
      {"open-javascript", "rejected ", "javascript"},
      {"open-file", "rejected ", "file"},
      {"open-data", "rejected ", "data"},
      {"open-relative", "rejected ", "absolute"},
      {"open-empty", "rejected ", "empty"},
  };

  start({"--start-url", server_.url("/bridge.html")});
  const auto body = server_.wait_for_report("bridge", 60s);
  ASSERT_TRUE(body) << "the page never reported\n" << host_->output();
  auto report = parse_report(*body);

  for (const auto& c : expected) {
    const auto& fields = report[std::string(c.name)];
    ASSERT_EQ(fields.size(), 1u) << c.name;
    const std::string& outcome = fields.front();
    if (c.mentions.empty()) {
      EXPECT_EQ(outcome, c.outcome) << c.name;
    } else {
      EXPECT_TRUE(outcome.starts_with(c.outcome)) << c.name << ": " << outcome;
      EXPECT_NE(outcome.find(c.mentions), std::string::npos) << c.name << ": " << outcome;
    }
  }

  EXPECT_TRUE(eventually([&] { return !session_.opened_addresses().empty(); }));
  EXPECT_EQ(session_.opened_addresses(), std::multiset<std::string>{"https://bridge.example/allowed"});
  // The host's own rendering settings stay with the host.
  EXPECT_EQ(session_.launch_environment(), std::set<std::string>{});
}

TEST(HostCommandLine, RefusesBadArgumentsBeforeOpeningAWindow) {
  const std::vector<std::string> refused[] = {
      {"--start-url", "ftp://files.example/app"},
      {"--start-url", "javascript:alert(1)"},
      {"--start-url"},
      {"--no-such-option"},
  };
  for (const auto& args : refused) {
    std::vector<std::string> argv{VELMOR_MAIL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(run_to_end(argv, 10s), 2) << args.back();
  }
}

TEST(HostCommandLine, PrintsItsNameAndVersion) {
  DesktopSession session;
  ChildProcess host({VELMOR_MAIL_BINARY, "--version"}, session.environment(), session.root() / "version.log");
  EXPECT_EQ(host.wait_for_exit(10s), 0);
  EXPECT_EQ(host.output(), "VelmorMail Beta 0.1.0\n");
}

}  // namespace
}  // namespace velmor::host
