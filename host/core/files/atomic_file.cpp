#include "files/atomic_file.hpp"

#include <atomic>
#include <string>
#include <system_error>

#include "base/system_calls.hpp"

// writeFileAtomically itself is the platform's (core_calls/atomic_file_*.cpp): the way to flush
// and replace differs from one system to the other.

namespace duzov {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

fs::path temporarySibling(const fs::path& target) {
  auto stem = target.filename().native();
  if (stem.size() > 64) stem.resize(64);
  fs::path name(".");
  name += stem;
  name +=
      "." + std::to_string(currentProcessId()) + "-" + std::to_string(temporaryCounter++) + ".tmp";
  return target.parent_path() / name;
}

fs::path writtenPath(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(target, error)) return target;
  fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

}  // namespace duzov
