#pragma once

#include "app_context.h"

namespace velmor::host {

// Opens window "main" with the web view on the start address, the asset store on velmor://app/,
// the link-interception script and the command bridge, and runs the event loop until the window
// closes. Returns the event loop's exit status. Call on the main thread.
int run_app(const AppContext& context);

}  // namespace velmor::host
