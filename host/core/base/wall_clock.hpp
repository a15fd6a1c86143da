#pragma once

// The wall clock as backup names and set-aside database names carry it.

#include <chrono>
#include <cstdint>

namespace duzov {

// Milliseconds since 1970-01-01 UTC.
inline std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace duzov
