/*
 * Reads whole files, removes them, creates folders and renames them, turning each failure into the
 * operating system's error text. Windows uses its own file calls and other systems use POSIX
 * descriptors, while the existence test, folder creation and renaming go through std::filesystem
 * on both. readTextFileIfExists builds on existsAt and readFileBytes: a missing path gives an
 * empty optional rather than an error, and bytes that are not valid UTF-8 fail with
 * kInvalidUtf8Message.
 */
#include "file_access.hpp"

#include <system_error>

#include "os_error.hpp"
#include "utf8_text.hpp"

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace duzov {

namespace fs = std::filesystem;

bool existsAt(const fs::path& path) {
  // A failure such as a denied parent folder is dropped, so it reads as nothing being there.
  std::error_code ignored;
  return fs::exists(path, ignored);
}

#ifdef _WIN32

Result<std::string> readFileBytes(const fs::path& path) {
  const auto lastError = [] { return std::error_code(GetLastError(), std::system_category()); };
  // FILE_SHARE_WRITE lets this read open a file that another process still holds open for writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return osError(lastError());
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD done = 0;
    // GetLastError is taken before CloseHandle, which could overwrite it, and the handle is closed
    // on this way out as on the normal one.
    if (!ReadFile(file, buffer, sizeof buffer, &done, nullptr)) {
      const auto error = lastError();
      CloseHandle(file);
      return osError(error);
    }
    // A successful read of zero bytes marks the end: a 150000-byte file takes reads of 65536,
    // 65536 and 18928 bytes, then one of 0.
    if (done == 0) break;
    bytes.append(buffer, done);
  }
  CloseHandle(file);
  return bytes;
}

Status removeFile(const fs::path& path) {
  if (!DeleteFileW(path.c_str())) {
    return osError(std::error_code(GetLastError(), std::system_category()));
  }
  return Done{};
}

// MoveFileEx with MOVEFILE_WRITE_THROUGH (renameFile) already reaches the disk.
void syncFolder(const fs::path&) {}

#else

Result<std::string> readFileBytes(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{osErrorText(errno)};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t done = ::read(fd, buffer, sizeof buffer);
    if (done < 0) {
      // A read cut short by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      // errno is saved before close, which may change it.
      const int error = errno;
      ::close(fd);
      return Error{osErrorText(error)};
    }
    if (done == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(done));
  }
  ::close(fd);
  return bytes;
}

Status removeFile(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) return Error{osErrorText(errno)};
  return Done{};
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is skipped silently, like a failed fsync.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

#endif

Status createFolders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return Done{};
  // For a file standing at the folder's own path the library answers "Not a directory" without
  // asking the system; the system's own answer to creating that folder is "File exists".
  std::error_code ignored;
  const fs::file_status status = fs::status(folder, ignored);
  if (fs::exists(status) && !fs::is_directory(status)) {
#ifdef _WIN32
    return osError(std::error_code(ERROR_ALREADY_EXISTS, std::system_category()));
#else
    return Error{osErrorText(EEXIST)};
#endif
  }
  // Any other failure keeps the library's own error.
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
  // A missing path is no error, so the caller gets an empty optional and picks its own default.
  if (!existsAt(path)) return std::optional<std::string>{};
  Result<std::string> bytes = readFileBytes(path);
  if (!bytes) return Error{bytes.error()};
  if (!isValidUtf8(bytes.value())) return Error{kInvalidUtf8Message};
  return std::optional<std::string>{std::move(bytes).value()};
}

}  // namespace duzov
