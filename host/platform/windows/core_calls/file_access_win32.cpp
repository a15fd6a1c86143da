/*
 * Implements the core's read, remove and folder-sync calls with Win32 wide-character APIs. A Win32
 * failure is turned into the core's OS error through lastError(). syncFolder does nothing here,
 * because on Windows the renames are written through to disk.
 */
#include <windows.h>

#include <system_error>

#include "base/os_error.hpp"
#include "files/file_access.hpp"
#include "last_error.hpp"

namespace duzov {

namespace fs = std::filesystem;

Result<std::string> readFileBytes(const fs::path& path) {
  // Sharing read and write lets a file that another program has open for writing still be read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return osError(lastError());
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD done = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &done, nullptr)) {
      const auto error = lastError();
      CloseHandle(file);
      return osError(error);
    }
    // A successful read of zero bytes marks end of file. The file is gathered in 64 KiB chunks, so
    // all of it ends up in memory.
    if (done == 0) break;
    bytes.append(buffer, done);
  }
  CloseHandle(file);
  return bytes;
}

Status removeFile(const fs::path& path) {
  if (!DeleteFileW(path.c_str())) return osError(lastError());
  return Done{};
}

// MoveFileEx with MOVEFILE_WRITE_THROUGH (renameFile) already reaches the disk.
void syncFolder(const fs::path&) {}

}  // namespace duzov
