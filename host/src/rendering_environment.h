#pragma once

// Rendering settings the host puts into its own environment before GTK starts, and takes out again
// for the applications it launches.

#include <gio/gio.h>

#include "gobject_ptr.h"

namespace velmor::host {

// The web process paints the page on the CPU and hands it over in shared memory, so this process
// draws without GL. Left alone, GDK (choosing a visual) and WebKit (probing for a DMA-BUF renderer
// and a render node) would each load the GL driver here anyway: about 50 MB resident for nothing.
// Call before GTK opens the display; values already in the environment win.
void keep_gl_out_of_process();

// A context for launching another application without the variables keep_gl_out_of_process()
// added: they are the host's choice, not the user's.
GObjectPtr<GAppLaunchContext> launch_context_without_host_settings();

}  // namespace velmor::host
