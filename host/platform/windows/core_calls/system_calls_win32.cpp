#include <windows.h>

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

}  // namespace duzov
