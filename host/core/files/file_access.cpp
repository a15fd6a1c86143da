#include "files/file_access.hpp"

#include <system_error>

#include "base/os_error.hpp"
#include "base/system_calls.hpp"
#include "base/utf8_text.hpp"

namespace duzov {

namespace fs = std::filesystem;

bool existsAt(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

// readFileBytes, removeFile and syncFolder are the platform's (core_calls/file_access_*.cpp).

Status createFolders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return Done{};
  // For a file standing at the folder's own path the library answers "Not a directory" without
  // asking the system; the system's own answer to creating that folder is "File exists".
  std::error_code ignored;
  const fs::file_status status = fs::status(folder, ignored);
  if (fs::exists(status) && !fs::is_directory(status)) {
    return fileStandsAtFolderError();
  }
  return osError(error);
}

Status renameFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return Done{};
  return Error{"Cannot rename " + pathToText(from) + " to " + pathToText(to) + ": " +
               osErrorText(error)};
}

Result<std::optional<std::string>> readTextFileIfExists(const fs::path& path) {
  if (!existsAt(path)) return std::optional<std::string>{};
  Result<std::string> bytes = readFileBytes(path);
  if (!bytes) return Error{bytes.error()};
  if (!isValidUtf8(bytes.value())) return Error{kInvalidUtf8Message};
  return std::optional<std::string>{std::move(bytes).value()};
}

}  // namespace duzov
