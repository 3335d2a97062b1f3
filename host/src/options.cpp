/*
 * Turns command-line arguments into Options. The start URL begins as the compiled-in default, and
 * each --start-url, written as a separate argument or with '=', overrides the one before. Help and
 * version flags are recorded rather than acted on. The final start URL, the default included, is
 * checked before the options are returned.
 */
#include "options.h"

#include <glib.h>

#include "asset_store.h"
#include "gobject_ptr.h"

namespace velmor::host {
namespace {

constexpr std::string_view kStartUrlOption = "--start-url";

Status check_start_url(const std::string& url) {
  const GUriPtr uri{g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr)};
  if (!uri) return Error{"--start-url needs an absolute address"};
  const GCharPtr scheme_lower{g_ascii_strdown(g_uri_get_scheme(uri.get()), -1)};
  const std::string_view scheme = scheme_lower.get();
  const char* host = g_uri_get_host(uri.get());
  const bool has_host = host != nullptr && *host != '\0';
  if ((scheme == "http" || scheme == "https") && has_host) return Done{};
  if (scheme == kAssetScheme && has_host && std::string_view(host) == kAssetHost) return Done{};
  return Error{"--start-url must be an http, https or velmor://app address"};
}

}  // namespace

Result<Options> parse_options(std::span<const std::string_view> args, std::string_view default_start_url) {
  Options options{.start_url = std::string(default_start_url)};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.show_help = true;
    } else if (arg == "--version") {
      options.show_version = true;
    } else if (arg == kStartUrlOption) {
      // --start-url as the last argument has no address to take.
      if (i + 1 == args.size()) return Error{"--start-url needs an address"};
      options.start_url = std::string(args[++i]);
    } else if (arg.starts_with(kStartUrlOption) && arg.substr(kStartUrlOption.size()).starts_with('=')) {
      options.start_url = std::string(arg.substr(kStartUrlOption.size() + 1));
    } else {
      return Error{"unknown argument \"" + std::string(arg) + "\""};
    }
  }
  // The check also runs when no --start-url was given, so an unsuitable default address is refused
  // too.
  const auto checked = check_start_url(options.start_url);
  if (!checked) return checked.error();
  return options;
}

std::string_view usage() {
  return "Usage: velmor-mail [--start-url URL]\n"
         "\n"
         "  --start-url URL  open URL instead of the built-in start address\n"
         "                   (http, https, or velmor://app/ for the compiled-in client)\n"
         "  --version        print the version and exit\n"
         "  --help           print this help and exit\n";
}

}  // namespace velmor::host
