#pragma once

// The GTK main thread as the host's MainThread: work posted from the record threads runs
// from the default main context's event loop, always after post has returned.

#include <functional>

#include "bridge/platform.hpp"

namespace duzov::gtk {

class GlibMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override;
};

}  // namespace duzov::gtk
