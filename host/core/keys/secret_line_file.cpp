/*
 * Reads and writes a one-line secret file, adding the file's description and path to each error
 * text.
 */
#include "keys/secret_line_file.hpp"

#include "files/atomic_file.hpp"
#include "files/file_access.hpp"

namespace duzov {

Result<std::optional<std::string>> readSecretLine(const std::filesystem::path& file,
                                                  std::string_view what) {
  Result<std::optional<std::string>> text = readTextFileIfExists(file);
  if (!text) {
    return Error{"Cannot read " + std::string(what) + " " + file.string() + ": " + text.error()};
  }
  if (!text.value()) return std::optional<std::string>{};
  std::string line = *text.value();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return std::optional<std::string>{std::move(line)};
}

Status writeSecretLine(const std::filesystem::path& file, const std::string& line,
                       std::string_view what) {
  std::error_code error;
  // An existing folder is no error for create_directories; only a failure to make a missing one is
  // reported.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return Error{"Cannot make the folder " + file.parent_path().string() + " for " +
                 std::string(what) + ": " + error.message()};
  }
  // A single "\n" is added, which readSecretLine strips again.
  Status written = writeOwnerOnlyFileAtomically(file, line + "\n");
  if (!written) {
    return Error{"Cannot write " + std::string(what) + " " + file.string() + ": " +
                 written.error()};
  }
  return Done{};
}

}  // namespace duzov
