/*
 * Opens GTK native file choosers to pick a folder or a save path and hands the result to a
 * callback once the user closes them. Both public methods build a chooser owned by the window that
 * `owner_` gives at that moment. run then makes it modal, keeps the callback on the heap and
 * connects a response handler that frees it, reads the chosen path and tears the dialog down.
 */
#include "dialogs.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace duzov::gtk {

GtkDialogs::GtkDialogs(std::function<GtkWindow*()> owner) : owner_(std::move(owner)) {}

void GtkDialogs::pickFolder(PathAnswer answer) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      nullptr, owner_(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  run(chooser, std::move(answer));
}

void GtkDialogs::chooseSaveFile(const SaveFileRequest& request, PathAnswer answer) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      nullptr, owner_(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  auto* fileChooser = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_do_overwrite_confirmation(fileChooser, TRUE);
  gtk_file_chooser_set_current_name(fileChooser, request.proposedName.c_str());
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, request.filterName.c_str());
  gtk_file_filter_add_pattern(filter, ("*." + request.filterExt).c_str());
  gtk_file_chooser_add_filter(fileChooser, filter);  // takes the floating reference
  gtk_file_chooser_set_filter(fileChooser, filter);
  run(chooser, std::move(answer));
}

void GtkDialogs::run(GtkFileChooserNative* chooser, PathAnswer answer) {
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  // This heap copy outlives the call. The response handler takes it back into a unique_ptr and
  // frees it, and the unary plus turns the captureless lambda into the plain function pointer that
  // G_CALLBACK needs.
  auto* pending = new PathAnswer(std::move(answer));
  g_signal_connect(chooser, "response",
                   G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
                     std::unique_ptr<PathAnswer> answer(static_cast<PathAnswer*>(data));
                     std::optional<std::filesystem::path> chosen;
                     // Anything but Accept, or an Accept with no filename, answers with an empty
                     // optional.
                     if (response == GTK_RESPONSE_ACCEPT) {
                       if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
                         chosen = std::filesystem::path(file);
                         g_free(file);
                       }
                     }
                     // The dialog is destroyed and its creation reference dropped before the
                     // answer runs.
                     gtk_native_dialog_destroy(dialog);
                     g_object_unref(dialog);
                     (*answer)(std::move(chosen));
                   }),
                   pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace duzov::gtk
