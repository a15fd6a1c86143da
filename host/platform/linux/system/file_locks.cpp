/*
 * Tries to take an exclusive flock on a file without waiting, and creates the file when it is
 * missing.
 */
#include "file_locks.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/os_error.hpp"
#include "base/utf8_text.hpp"

namespace duzov::linux_system {

namespace {

class FlockHold final : public HeldFileLock {
 public:
  explicit FlockHold(int fd) : fd_(fd) {}
  // Closing the descriptor releases the lock, so the lock lasts exactly as long as this object.
  ~FlockHold() override { ::close(fd_); }
  FlockHold(const FlockHold&) = delete;
  FlockHold& operator=(const FlockHold&) = delete;

 private:
  int fd_;
};

}  // namespace

Result<std::unique_ptr<HeldFileLock>> FlockFileLocks::tryLock(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Error{pathToText(file) + ": " + osErrorText(errno)};
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      return std::unique_ptr<HeldFileLock>(new FlockHold(fd));
    // A signal interrupting flock is retried; any other failure leaves the loop.
    if (errno != EINTR) break;
  }
  const int error = errno;
  ::close(fd);
  // Held elsewhere gives success with an empty pointer, which callers can tell apart from a real
  // error.
  if (error == EWOULDBLOCK) return std::unique_ptr<HeldFileLock>();
  return Error{pathToText(file) + ": " + osErrorText(error)};
}

}  // namespace duzov::linux_system
