#pragma once

// WebKitWebDriver support (--automation): the driver asks for page views, and each gets
// a window of its own showing the pages just as the normal window does.

#include <webkit2/webkit2.h>

#include "host_setup.hpp"

namespace duzov::gtk {

void serveAutomation(WebKitWebContext* context, WebKitUserContentManager* content,
                     const HostSetup& setup);

}  // namespace duzov::gtk
