/*
 * Implements the core's system calls on Windows. It provides the process id, local calendar time
 * through localtime_s, the error reported when a file stands where a folder is wanted
 * (ERROR_ALREADY_EXISTS, which shows as "os error 183"), and random bytes from the
 * system-preferred CNG generator.
 */
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <string>
#include <system_error>

#include "base/os_error.hpp"
#include "base/system_calls.hpp"

namespace duzov {

std::uint64_t currentProcessId() { return GetCurrentProcessId(); }

std::tm localCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

Error fileStandsAtFolderError() {
  return osError(std::error_code(ERROR_ALREADY_EXISTS, std::system_category()));
}

Status fillRandomBytes(std::span<std::uint8_t> bytes) {
  const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  // NTSTATUS values below zero are failures; the number goes into the message unchanged.
  if (status < 0) {
    return Error{"The system's random source failed (NTSTATUS " + std::to_string(status) + ")"};
  }
  return Done{};
}

}  // namespace duzov
