/*
 * Writes a file by creating a new sibling file, writing to it, syncing it and renaming it over the
 * target, so the target holds either the old bytes or the new ones. writeFileAtomically carries
 * over the mode of a regular file it replaces. writeOwnerOnlyFileAtomically creates the file with
 * mode 0600. A failure after the temporary file exists unlinks it and returns the system's error
 * text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/os_error.hpp"
#include "files/atomic_file.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

enum class Readers { AsBefore, OwnerOnly };

Status writeAtomically(const fs::path& requested, std::string_view bytes, Readers readers) {
  const fs::path target = writtenPath(requested);
  // A file made read-only stays protected, as it would be against an in-place write.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    return Error{osErrorText(errno)};
  }
  fs::path temporary;
  int fd = -1;
  // O_EXCL makes open fail on an existing name; only EEXIST tries another temporary name, up to
  // kTemporaryNameAttempts, and any other error ends the loop.
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = temporarySibling(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                readers == Readers::OwnerOnly ? 0600 : 0666);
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
  // Only a regular file passes on its mode, including the setuid, setgid and sticky bits;
  // otherwise the new file keeps 0666 less the umask.
  if (readers == Readers::AsBefore && ::stat(target.c_str(), &previous) == 0 &&
      S_ISREG(previous.st_mode)) {
    ::fchmod(fd, previous.st_mode & 07777);
  }

  std::size_t written = 0;
  // write may take fewer bytes than asked, so the loop resumes at `written`, and a signal
  // interruption retries.
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR) continue;
      return fail(errno, true);
    }
    written += static_cast<std::size_t>(done);
  }
  if (::fsync(fd) != 0) return fail(errno, true);
  // Once close has been called, `fail` must not close the descriptor again.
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

}  // namespace

Status writeFileAtomically(const fs::path& target, std::string_view bytes) {
  return writeAtomically(target, bytes, Readers::AsBefore);
}

Status writeOwnerOnlyFileAtomically(const fs::path& target, std::string_view bytes) {
  return writeAtomically(target, bytes, Readers::OwnerOnly);
}

}  // namespace duzov
