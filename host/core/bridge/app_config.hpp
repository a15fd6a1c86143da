#pragma once

// The built-in configuration of the product, fixed when the executable is built.

#include <string_view>

namespace duzov::app {

inline constexpr std::string_view kProductName = "ZUVO Duzov";
inline constexpr std::string_view kVersion = "1.0.0";
inline constexpr std::string_view kIdentifier = "com.zuvo.duzov";

struct WindowConfig {
  std::string_view label;
  std::string_view page;
  std::string_view title;
  int width;
  int height;
  int minWidth;
  int minHeight;
  bool centred;
  bool resizable;
};

inline constexpr WindowConfig kMainWindow{"main", "index.html", "ZUVO Duzov", 1280, 800,
                                          900,    600,          true,         true};

// The pages need no eval (nothing of theirs builds code from text), so 'unsafe-eval'
// is left out. The embedded pages' inline script hashes are added to script-src per page.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob: https:; font-src 'self' data:";

}  // namespace duzov::app
