// velmor-mail: the desktop host of Velmor Mail.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app_context.h"
#include "options.h"
#include "window.h"

// Exit codes: 2 for bad arguments, with usage on stderr; 0 for help or version; EXIT_FAILURE when
// the context cannot be built; otherwise run_app's status.
int main(int argc, char** argv) {
  using namespace velmor::host;

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto options = parse_options(args, default_start_url());
  if (!options) {
    // %.* with an explicit length prints the string_view without relying on a terminating NUL.
    std::fprintf(stderr, "velmor-mail: %s\n\n%.*s", options.error().message.c_str(),
                 static_cast<int>(usage().size()), usage().data());
    return 2;
  }
  if (options->show_help) {
    std::fwrite(usage().data(), 1, usage().size(), stdout);
    return 0;
  }

  // Built before the version check because the version text comes from the context's description;
  // help returns earlier without building it.
  const auto context = build_context_on_large_stack(options->start_url);
  if (!context) {
    std::fprintf(stderr, "%s\n", context.error().message.c_str());
    return EXIT_FAILURE;
  }
  if (options->show_version) {
    const auto& description = context->description;
    std::printf("%.*s %.*s\n", static_cast<int>(description.product_name.size()), description.product_name.data(),
                static_cast<int>(description.version.size()), description.version.data());
    return 0;
  }

  const int status = run_app(*context);
  if (status != 0) {
    std::fprintf(stderr, "velmor-mail: fatal: the event loop stopped with status %d\n", status);
    return status;
  }
  return 0;
}
