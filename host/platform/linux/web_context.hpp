#pragma once

// The web context every page view shares: persistent storage under the user's data
// folder, the sandbox, the app:// scheme, and automation when asked for.

#include <webkit2/webkit2.h>

#include "host_setup.hpp"

namespace duzov::gtk {

WebKitWebContext* createWebContext(const HostSetup& setup);

// A view of the pages in `context`, sharing the bridge's `content` manager.
WebKitWebView* createPageView(WebKitWebContext* context, WebKitUserContentManager* content,
                              bool controlledByAutomation);

}  // namespace duzov::gtk
