#include "atomic_file.hpp"

#include <atomic>
#include <string>
#include <system_error>

#include "os_error.hpp"

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace duzov {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> temporaryCounter{0};

// A hidden sibling of the target. Its name never ends in ".bak", so a temporary file left by
// a crash never shows up as a backup.
fs::path temporarySibling(const fs::path& target) {
  auto stem = target.filename().native();
  if (stem.size() > 64) stem.resize(64);
#ifdef _WIN32
  const auto process = std::to_wstring(GetCurrentProcessId());
  const auto count = std::to_wstring(temporaryCounter++);
  return target.parent_path() / (L"." + stem + L"." + process + L"-" + count + L".tmp");
#else
  const auto process = std::to_string(::getpid());
  const auto count = std::to_string(temporaryCounter++);
  return target.parent_path() / ("." + stem + "." + process + "-" + count + ".tmp");
#endif
}

constexpr int kNameAttempts = 100;

// A link is written through, as an in-place write would do, so that the link itself stays.
fs::path writtenPath(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(target, error)) return target;
  fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

}  // namespace

#ifdef _WIN32

Status writeFileAtomically(const fs::path& requested, std::string_view bytes) {
  const fs::path target = writtenPath(requested);
  const auto lastError = [] { return std::error_code(GetLastError(), std::system_category()); };
  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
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
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail(lastError(), false);
  }
  return Done{};
}

#else

Status writeFileAtomically(const fs::path& requested, std::string_view bytes) {
  const fs::path target = writtenPath(requested);
  // A file made read-only stays protected, as it would be against an in-place write.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    return Error{osErrorText(errno)};
  }
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = temporarySibling(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) return Error{osErrorText(errno)};

  const auto fail = [&](int error, bool open) -> Status {
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    return Error{osErrorText(error)};
  };

  // A replaced file keeps its permissions, as it would when written in place.
  struct stat previous {};
  if (::stat(target.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) {
    ::fchmod(fd, previous.st_mode & 07777);
  }

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR) continue;
      return fail(errno, true);
    }
    written += static_cast<std::size_t>(done);
  }
  if (::fsync(fd) != 0) return fail(errno, true);
  if (::close(fd) != 0) return fail(errno, false);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno, false);

  // Make the rename itself durable; a failure here does not undo the write.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return Done{};
}

#endif

}  // namespace duzov
