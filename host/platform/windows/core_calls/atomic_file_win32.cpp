#include <windows.h>

#include <algorithm>
#include <system_error>

#include "base/os_error.hpp"
#include "files/atomic_file.hpp"
#include "last_error.hpp"

namespace duzov {

namespace fs = std::filesystem;

Status writeFileAtomically(const fs::path& requested, std::string_view bytes) {
  const fs::path target = writtenPath(requested);
  // A file made read-only stays protected, as it would be against an in-place write; the
  // replacing rename alone does not refuse it everywhere (Wine's does not).
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return osError(std::error_code(ERROR_ACCESS_DENIED, std::system_category()));
  }
  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = temporarySibling(target);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return osError(lastError());

  const auto fail = [&](std::error_code error, bool open) -> Status {
    if (open) CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return osError(error);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 30));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) {
      return fail(lastError(), true);
    }
    written += done;
  }
  if (!FlushFileBuffers(file)) return fail(lastError(), true);
  if (!CloseHandle(file)) return fail(lastError(), false);
  // MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk, so no folder flush
  // follows as it does on Linux.
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail(lastError(), false);
  }
  return Done{};
}

// The user's profile folders, where secret files go, admit only that account (and the machine's
// administrators) through the access list the new file inherits.
Status writeOwnerOnlyFileAtomically(const fs::path& target, std::string_view bytes) {
  return writeFileAtomically(target, bytes);
}

}  // namespace duzov
