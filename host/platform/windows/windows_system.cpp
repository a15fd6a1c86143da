#include "windows_system.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace duzov::windows_system {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> knownFolder(REFKNOWNFOLDERID id) {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder);
  std::optional<fs::path> path;
  if (SUCCEEDED(result) && folder != nullptr && folder[0] != L'\0') path = fs::path(folder);
  // The folder text is the caller's to free, even when the call failed.
  CoTaskMemFree(folder);
  return path;
}

}  // namespace

ModuleExecutable::ModuleExecutable(fs::path injectedPath)
    : injectedPath_(std::move(injectedPath)) {}

std::optional<fs::path> ModuleExecutable::executablePath() const {
  if (injectedPath_) return injectedPath_;
  // A path longer than the buffer comes back cut and with ERROR_INSUFFICIENT_BUFFER: try a
  // larger one, up to the longest path the system allows.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 32768) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      return fs::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::nullopt;
}

std::optional<fs::path> ShellKnownFolders::roamingAppData() const {
  return knownFolder(FOLDERID_RoamingAppData);
}

std::optional<fs::path> ShellKnownFolders::documents() const {
  return knownFolder(FOLDERID_Documents);
}

}  // namespace duzov::windows_system
