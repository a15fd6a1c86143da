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

}  // namespace duzov
