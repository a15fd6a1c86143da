/*
 * Takes an exclusive, non-blocking lock on a whole file for the host's FileLocks interface.
 * tryLock opens or creates the file, asks LockFileEx for every byte, and on success hands the open
 * handle to a LockedHandle, whose destruction closes the handle and so drops the lock. A lock
 * already held elsewhere is answered with an empty pointer rather than an error; any other failure
 * becomes an Error naming the file and the system's text.
 */
#include "windows_file_locks.hpp"

#include <windows.h>

#include <system_error>

#include "base/os_error.hpp"
#include "base/utf8_text.hpp"

namespace duzov::windows_system {

namespace {

class LockedHandle final : public HeldFileLock {
 public:
  explicit LockedHandle(HANDLE file) : file_(file) {}
  // Closing the handle releases its lock.
  ~LockedHandle() override { CloseHandle(file_); }
  LockedHandle(const LockedHandle&) = delete;
  LockedHandle& operator=(const LockedHandle&) = delete;

 private:
  HANDLE file_;
};

}  // namespace

Result<std::unique_ptr<HeldFileLock>> LockFileExLocks::tryLock(const std::filesystem::path& file) {
  // Others may still open the file (to delete the folder, say); the lock alone is exclusive.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return Error{pathToText(file) + ": " +
                 osErrorText(std::error_code(GetLastError(), std::system_category()))};
  }
  OVERLAPPED whole{};
  // MAXDWORD for both the low and the high length words asks for the largest possible range from
  // offset zero, so the lock covers the file whatever its size now or later.
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                 &whole)) {
    return std::unique_ptr<HeldFileLock>(new LockedHandle(handle));
  }
  const DWORD error = GetLastError();
  CloseHandle(handle);
  // An empty pointer with success means only that another handle holds the lock; the caller tells
  // this apart from a real failure.
  if (error == ERROR_LOCK_VIOLATION) return std::unique_ptr<HeldFileLock>();
  return Error{pathToText(file) + ": " +
               osErrorText(std::error_code(error, std::system_category()))};
}

}  // namespace duzov::windows_system
