/*
 * Builds the start-up configuration from the command line and the XDG data folder. It also runs
 * start-up work on a thread with a larger stack, blocking until that work is done.
 */
#include "host_setup.hpp"

#include <glib.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "webkit_scheme.hpp"

namespace duzov::gtk {

HostSetup assembleSetup(int argc, char** argv) {
  HostSetup setup{app::kMainWindow, pageAddress(app::kMainWindow.page), {}, {}, false};
  // Any argument equal to --automation, at any position after the program name, turns automation
  // on. All other arguments are ignored.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") setup.automation = true;
  }
  const std::filesystem::path base =
      std::filesystem::path(g_get_user_data_dir()) / std::string(app::kIdentifier);
  setup.webDataDir = base / "webview";
  setup.webCacheDir = base / "webview-cache";
  return setup;
}

void runOnStartupThread(const std::function<void()>& work) {
  // 8 × 1024 × 1024 = 8,388,608 bytes.
  constexpr std::size_t kStackSize = std::size_t{8} * 1024 * 1024;
  pthread_attr_t attributes;
  pthread_t thread;
  // The && chain stops at the first failing step and leaves `made` false.
  const bool made = pthread_attr_init(&attributes) == 0 &&
                    pthread_attr_setstacksize(&attributes, kStackSize) == 0 &&
                    pthread_create(
                        &thread, &attributes,
                        [](void* job) -> void* {
                          (*static_cast<const std::function<void()>*>(job))();
                          return nullptr;
                        },
                        const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  if (!made) {
    std::fputs("zuvo-duzov: unable to create thread with 8MiB stack\n", stderr);
    std::exit(EXIT_FAILURE);
  }
  pthread_join(thread, nullptr);
}

}  // namespace duzov::gtk
