#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmor::host::testing {

// A throw-away desktop profile: its own home and XDG folders, and a desktop entry registered in
// mimeapps.list as the default handler for http, https, mailto, tel and ftp addresses, whose
// program appends every address it is launched with, and its GDK and WebKit variables, to files.
// The system's own handler lookup finds it, so whatever the host opens shows up in
// opened_addresses().
class DesktopSession {
 public:
  DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  ~DesktopSession();

  // The test's environment with this profile's folders in place of the user's.
  std::vector<std::string> environment() const;

  std::multiset<std::string> opened_addresses() const;

  // The GDK_ and WEBKIT_ variables the handler was started with, over all its starts.
  std::set<std::string> launch_environment() const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace velmor::host::testing
