/*
 * Tells the user that another copy holds the record database. A line always goes to stderr.
 * Outside automation, a modal error dialog also shows the detail, blocks in gtk_dialog_run until
 * it is closed, and is then destroyed.
 */
#include "second_copy.hpp"

#include <gtk/gtk.h>

#include <cstdio>

#include "bridge/app_config.hpp"

namespace duzov::gtk {

void reportAlreadyRunning(const std::string& detail, bool automation) {
  const std::string title = std::string(app::kProductName) + " is already running";
  std::fprintf(stderr, "zuvo-duzov: %s: %s\n", title.c_str(), detail.c_str());
  if (automation) return;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_CLOSE, "%s", title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(app::kProductName).c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace duzov::gtk
