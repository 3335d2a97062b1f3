#pragma once

// The command line: velmor-mail [--start-url URL] [--help] [--version]

#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace velmor::host {

struct Options {
  std::string start_url;
  bool show_help = false;
  bool show_version = false;
};

// Reads the arguments after the program name. `--start-url URL` or `--start-url=URL` replaces
// `default_start_url`; the address must be absolute http or https with a host, or on the host's
// own scheme (velmor://app/...). Unknown options and stray arguments are errors.
Result<Options> parse_options(std::span<const std::string_view> args, std::string_view default_start_url);

std::string_view usage();

}  // namespace velmor::host
