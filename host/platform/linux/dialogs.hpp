#pragma once

// The native folder picker and Save dialog, as GTK file choosers modal to the window
// that asked. They answer from the event loop when the user closes them.

#include <gtk/gtk.h>

#include <functional>

#include "bridge/platform.hpp"

namespace duzov::gtk {

class GtkDialogs final : public Dialogs {
 public:
  // `owner` gives the window the dialogs belong to at the moment one opens.
  explicit GtkDialogs(std::function<GtkWindow*()> owner);

  void pickFolder(PathAnswer answer) override;
  void chooseSaveFile(const SaveFileRequest& request, PathAnswer answer) override;

 private:
  void run(GtkFileChooserNative* chooser, PathAnswer answer);

  std::function<GtkWindow*()> owner_;
};

}  // namespace duzov::gtk
