/*
 * Small platform calls: the process id, local calendar time, the error text for a path that
 * already exists, and filling a buffer from the kernel's random source.
 */
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "base/os_error.hpp"
#include "base/system_calls.hpp"

namespace duzov {

std::uint64_t currentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

std::tm localCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

Error fileStandsAtFolderError() { return Error{osErrorText(EEXIST)}; }

Status fillRandomBytes(std::span<std::uint8_t> bytes) {
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked, so the loop resumes at `filled` until the span is
  // full, and EINTR is retried.
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error{"The system's random source failed: " + osErrorText(errno)};
    }
    filled += static_cast<std::size_t>(got);
  }
  return Done{};
}

}  // namespace duzov
