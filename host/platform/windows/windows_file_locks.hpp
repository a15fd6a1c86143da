#pragma once

// Exclusive file locks with LockFileEx over the whole file: held per open handle, so a second
// lock on the same file is refused even within one process, and released by the system when
// the process ends.

#include <filesystem>
#include <memory>

#include "bridge/platform.hpp"

namespace duzov::windows_system {

class LockFileExLocks final : public FileLocks {
 public:
  Result<std::unique_ptr<HeldFileLock>> tryLock(const std::filesystem::path& file) override;
};

}  // namespace duzov::windows_system
