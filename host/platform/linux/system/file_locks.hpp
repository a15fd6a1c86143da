#pragma once

// Exclusive file locks with flock(2): held per open file, so a second lock on the same file
// is refused even within one process, and released by the kernel when the process ends.

#include <filesystem>
#include <memory>

#include "bridge/platform.hpp"

namespace duzov::linux_system {

class FlockFileLocks final : public FileLocks {
 public:
  Result<std::unique_ptr<HeldFileLock>> tryLock(const std::filesystem::path& file) override;
};

}  // namespace duzov::linux_system
