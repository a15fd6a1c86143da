#pragma once

// Serves the embedded pages under app://main/ from the program's GResource bundle.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace duzov::gtk {

inline constexpr std::string_view kPageScheme = "app";

// The address of an embedded page, e.g. "index.html" → "app://main/index.html".
std::string pageAddress(std::string_view page);

// Registers the scheme on `context` as a secure, CORS-enabled origin, so that the pages
// keep local storage and IndexedDB on "app://main".
void registerPageScheme(WebKitWebContext* context);

}  // namespace duzov::gtk
