#pragma once

// The calling thread's last Win32 error, as the error code the core's texts are made from.

#include <windows.h>

#include <system_error>

namespace duzov {

inline std::error_code lastError() {
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace duzov
