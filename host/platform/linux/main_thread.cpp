#include "main_thread.hpp"

#include <glib.h>

#include <memory>
#include <utility>

namespace duzov::gtk {

// An idle source rather than g_main_context_invoke, which would run the task at once when
// called on the main thread itself: a reply must never come from inside its own dispatch.
void GlibMainThread::post(std::function<void()> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace duzov::gtk
