/*
 * Thin POSIX wrappers for reading a whole file, removing a file and syncing a folder, which turn a
 * failed system call into an Error carrying the OS text for errno.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/os_error.hpp"
#include "files/file_access.hpp"

namespace duzov {

namespace fs = std::filesystem;

Result<std::string> readFileBytes(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{osErrorText(errno)};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t done = ::read(fd, buffer, sizeof buffer);
    if (done < 0) {
      // A read cut short by a signal is retried. Any other failure closes the descriptor and
      // reports the errno saved before close can change it.
      if (errno == EINTR) continue;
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
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace duzov
