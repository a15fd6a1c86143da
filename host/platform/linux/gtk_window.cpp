/*
 * Creates top-level windows around page views and tracks them in a static list, in opening order.
 * createPageWindow adds each window, and its destroy handler removes it again, stopping the GTK
 * main loop once the list is empty. currentPageWindow returns the last entry.
 */
#include "gtk_window.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace duzov::gtk {
namespace {

std::vector<GtkWindow*>& openWindows() {
  static std::vector<GtkWindow*> windows;
  return windows;
}

void onWindowDestroyed(GtkWidget* widget, gpointer) {
  auto& windows = openWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), GTK_WINDOW(widget)), windows.end());
  if (windows.empty()) gtk_main_quit();
}

void setProgramIcon(GtkWindow* window) {
  GdkPixbuf* icon = gdk_pixbuf_new_from_resource("/com/zuvo/duzov/zuvo-duzov.png", nullptr);
  if (icon == nullptr) return;
  gtk_window_set_icon(window, icon);
  // The first icon loaded also becomes the default for windows that have no icon of their own.
  if (gtk_window_get_default_icon_list() == nullptr) gtk_window_set_default_icon(icon);
  g_object_unref(icon);
}

}  // namespace

GtkWindow* createPageWindow(const app::WindowConfig& config, WebKitWebView* view) {
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, std::string(config.title).c_str());
  // The label becomes the window role, which window managers use to tell a program's windows
  // apart.
  gtk_window_set_role(window, std::string(config.label).c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_resizable(window, config.resizable ? TRUE : FALSE);
  // GDK reads only the fields its hints name (the minimum size here).
  GdkGeometry limits{};  // NOLINT(bugprone-invalid-enum-default-initialization)
  limits.min_width = config.minWidth;
  limits.min_height = config.minHeight;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (config.centred) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  setProgramIcon(window);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  openWindows().push_back(window);
  g_signal_connect(window, "destroy", G_CALLBACK(onWindowDestroyed), nullptr);
  // window.close() from the page, or the automation driver closing its browsing context.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(GTK_WIDGET(window));
  // Focus goes to the view so that keyboard input reaches the page without a click first.
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return window;
}

GtkWindow* currentPageWindow() {
  const auto& windows = openWindows();
  return windows.empty() ? nullptr : windows.back();
}

}  // namespace duzov::gtk
