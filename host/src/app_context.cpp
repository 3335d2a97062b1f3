/*
 * Builds the host's fixed configuration: product description, main window settings, the allowed
 * commands and the embedded asset store, taking only the start address from the caller.
 * build_context_on_large_stack runs build_context on a new pthread whose stack is set to
 * kContextStackSize and then blocks on pthread_join. The two threads share one ContextJob, and the
 * caller reads it only after the join. A context built by the worker is returned, and an exception
 * thrown there is rethrown on the calling thread.
 */
#include "app_context.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "commands.h"

namespace velmor::host {
namespace {

// 8 * 1024 * 1024 = 8388608 bytes, passed to pthread_attr_setstacksize.
constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// After the thread ends, either context is filled or failure holds the exception that
// build_context threw.
struct ContextJob {
  std::string start_url;
  std::optional<AppContext> context;
  std::exception_ptr failure;
};

void* run_context_job(void* data) {
  auto& job = *static_cast<ContextJob*>(data);
  try {
    job.context = build_context(std::move(job.start_url));
  } catch (...) {
    // Letting an exception escape the thread's start routine would call std::terminate, so it is
    // captured here and rethrown after the join.
    job.failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

// An exact, case-sensitive linear match against the listed names.
bool PermissionSet::allows(std::string_view command) const {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::string_view default_start_url() { return VELMOR_HOST_START_URL; }

AppContext build_context(std::string start_url) {
  return AppContext{
      .description = {.product_name = VELMOR_HOST_PRODUCT_NAME,
                      .version = VELMOR_HOST_VERSION,
                      .identifier = VELMOR_HOST_APP_ID},
      .window = {.label = "main",
                 .title = "Velmor Mail Beta",
                 .width = 1280,
                 .height = 720,
                 .resizable = true,
                 .decorated = true,
                 .visible = true,
                 .start_url = std::move(start_url)},
      .permissions = {.commands = {kGreetCommand, kOpenCommand}},
      .assets = AssetStore::embedded(),
  };
}

Result<AppContext> build_context_on_large_stack(std::string start_url) {
  const Error no_thread{"unable to create thread with 8MiB stack"};
  ContextJob job{std::move(start_url), std::nullopt, nullptr};

  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return no_thread;
  pthread_t thread;
  // Short-circuits, so no thread is started if the stack size is refused. The attributes are
  // destroyed in both cases, which pthread_create allows once it has returned.
  const bool started = pthread_attr_setstacksize(&attributes, kContextStackSize) == 0 &&
                       pthread_create(&thread, &attributes, run_context_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return no_thread;

  pthread_join(thread, nullptr);
  // A failure inside build_context reaches the caller as an exception, not as the Result's error.
  if (job.failure) std::rethrow_exception(job.failure);
  return std::move(*job.context);
}

}  // namespace velmor::host
