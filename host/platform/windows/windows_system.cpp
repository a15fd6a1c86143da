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

bool ModuleExecutable::folderWritable() const {
  const std::optional<fs::path> path = executablePath();
  if (!path || !path->has_parent_path()) return false;
  const fs::path probe =
      path->parent_path() / (L".duzov-write-probe-" + std::to_wstring(GetCurrentProcessId()));
  const HANDLE file = CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::optional<fs::path> ShellKnownFolders::roamingAppData() const {
  return knownFolder(FOLDERID_RoamingAppData);
}

std::optional<fs::path> ShellKnownFolders::localAppData() const {
  return knownFolder(FOLDERID_LocalAppData);
}

std::optional<fs::path> ShellKnownFolders::documents() const {
  return knownFolder(FOLDERID_Documents);
}

}  // namespace duzov::windows_system
