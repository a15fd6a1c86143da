#pragma once

// Keeps a page view on the pages: a clicked link to anything outside app://main goes to
// the system's handler for it (browser, telephone, mail) instead of replacing the app,
// and files dropped on the window are not opened in it.

#include <webkit2/webkit2.h>

namespace duzov::gtk {

void keepViewOnPages(WebKitWebView* view);

// Whether every page view kept by keepViewOnPages shows the program's own pages now. WebKit
// does not say which view a message came from; a view showing anything else (a page a script
// navigated to) is then taken as the sender.
bool everyViewOnPages();

}  // namespace duzov::gtk
