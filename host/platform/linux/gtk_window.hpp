#pragma once

// The top-level windows that hold page views. The program ends when the last one closes.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bridge/app_config.hpp"

namespace duzov::gtk {

// A window shaped by `config` holding `view`, shown at once.
GtkWindow* createPageWindow(const app::WindowConfig& config, WebKitWebView* view);

// The most recently opened window that is still open, or none; dialogs belong to it.
GtkWindow* currentPageWindow();

}  // namespace duzov::gtk
