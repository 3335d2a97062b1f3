/*
 * Builds a throw-away desktop profile under a fresh temporary folder: a shell script that appends
 * its first argument and its GDK_/WEBKIT_ variables to two files, a desktop entry that runs that
 * script, and a mimeapps.list naming the entry as default for each scheme in kSchemes.
 * environment() points HOME and the XDG data, config and cache variables at that folder, so
 * processes started with it look up handlers in this profile. opened_addresses() and
 * launch_environment() read the two files back, and the destructor deletes the whole tree.
 */
#include "desktop_session.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "child_process.h"

namespace velmor::host::testing {
namespace {

namespace fs = std::filesystem;

// One loop builds both the entry's MimeType list and the mimeapps.list defaults from this array,
// so the two always name the same schemes.
constexpr const char* kSchemes[] = {"http", "https", "mailto", "tel", "ftp"};
// mimeapps.list refers to desktop entries by file name, so this name is both the entry's file name
// and the value of every default.
constexpr const char* kHandlerEntry = "velmor-test-opener.desktop";

// Missing parent folders are created first, so callers can write into nested paths such as
// data/applications; an existing file is overwritten.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

}  // namespace

DesktopSession::DesktopSession() {
  // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must end in those six characters
  // and the buffer must be writable.
  std::string pattern = (fs::temp_directory_path() / "velmor-host-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  root_ = pattern;

  const fs::path recorder = root_ / "bin" / "record-address";
  // The variables first: a test sees the address only once they are written.
  write_file(recorder, "#!/bin/sh\nenv | grep -E '^(GDK_|WEBKIT_)' >> '" + (root_ / "launch-environment").string() +
                           "'\nprintf '%s\\n' \"$1\" >> '" + (root_ / "opened-addresses").string() + "'\n");
  // owner_all makes the script executable for its owner; without it the entry's Exec line could
  // not start it.
  fs::permissions(recorder, fs::perms::owner_all);

  std::string mime_types;
  std::string defaults = "[Default Applications]\n";
  for (const char* scheme : kSchemes) {
    mime_types += std::string("x-scheme-handler/") + scheme + ";";
    defaults += std::string("x-scheme-handler/") + scheme + "=" + kHandlerEntry + "\n";
  }
  write_file(root_ / "data" / "applications" / kHandlerEntry,
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Address recorder\n"
             "Exec=" + recorder.string() + " %u\n"
             "MimeType=" + mime_types + "\n"
             "NoDisplay=true\n");
  // One line per scheme, such as x-scheme-handler/http=velmor-test-opener.desktop.
  write_file(root_ / "config" / "mimeapps.list", defaults);
  // Created so XDG_CACHE_HOME names a folder that exists.
  fs::create_directories(root_ / "cache");
}

DesktopSession::~DesktopSession() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ignored);
}

std::vector<std::string> DesktopSession::environment() const {
  const std::pair<std::string, std::string> overrides[] = {
      {"HOME", root_.string()},
      {"XDG_DATA_HOME", (root_ / "data").string()},
      {"XDG_CONFIG_HOME", (root_ / "config").string()},
      {"XDG_CACHE_HOME", (root_ / "cache").string()},
      // Quiet: no accessibility bus and no settings daemon on a bare X server.
      {"NO_AT_BRIDGE", "1"},
      {"GSETTINGS_BACKEND", "memory"},
  };
  std::vector<std::string> variables;
  for (const auto& variable : current_environment()) {
    // The name is the text before the first '='; without one, find gives npos and the whole string
    // is the name.
    const std::string name = variable.substr(0, variable.find('='));
    bool overridden = false;
    // Any inherited variable that is also overridden is dropped, so each overridden name appears
    // once, with the profile's value.
    for (const auto& [key, value] : overrides) overridden = overridden || key == name;
    if (!overridden) variables.push_back(variable);
  }
  for (const auto& [key, value] : overrides) variables.push_back(key + "=" + value);
  return variables;
}

std::multiset<std::string> DesktopSession::opened_addresses() const {
  std::multiset<std::string> addresses;
  std::ifstream in(root_ / "opened-addresses");
  // If the handler never ran, the file does not exist, the stream fails and the result is empty;
  // the multiset keeps an address opened twice as two entries.
  for (std::string line; std::getline(in, line);) addresses.insert(line);
  return addresses;
}

std::set<std::string> DesktopSession::launch_environment() const {
  std::set<std::string> variables;
  std::ifstream in(root_ / "launch-environment");
  // A set, so the same variable seen over several launches counts once.
  for (std::string line; std::getline(in, line);) variables.insert(line);
  return variables;
}

}  // namespace velmor::host::testing
