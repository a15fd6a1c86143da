#pragma once

#include <string_view>

namespace duzov::pages {

// Where the embedded pages live in the program's GResource bundle.
inline constexpr std::string_view kResourcePrefix = "/com/zuvo/duzov/pages";

// The security policy of one embedded HTML page (the built-in policy plus the hashes of
// that page's inline scripts, computed when the pages were packed); the built-in policy
// for any other path.
std::string_view embeddedPagePolicy(std::string_view pagePath);

}  // namespace duzov::pages
