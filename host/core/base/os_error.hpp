#pragma once

// Failed file operations are reported to the pages as the operating system's own
// description followed by " (os error N)".

#include <string>
#include <system_error>

#include "base/result.hpp"

namespace duzov {

// "No such file or directory (os error 2)"
std::string osErrorText(const std::error_code& error);

// The same text for an errno value of the C library.
std::string osErrorText(int errnoValue);

inline Error osError(const std::error_code& error) { return Error{osErrorText(error)}; }

}  // namespace duzov
