/*
 * Formats an error as the system's message followed by its number; an errno value goes through the
 * generic category.
 */
#include "base/os_error.hpp"

namespace duzov {

std::string osErrorText(const std::error_code& error) {
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

std::string osErrorText(int errnoValue) {
  return osErrorText(std::error_code(errnoValue, std::generic_category()));
}

}  // namespace duzov
