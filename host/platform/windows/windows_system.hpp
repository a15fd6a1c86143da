#pragma once

// Windows answers to the host's system questions: where the executable lives and the known
// folders. Plain Win32, no window; the machine identifier is in reg_machine_id.hpp.

#include <filesystem>
#include <optional>

#include "bridge/platform.hpp"

namespace duzov::windows_system {

// The running executable from GetModuleFileNameW, or an injected path (tests, or a launcher
// that places the data elsewhere).
class ModuleExecutable : public ExecutableLocation {
 public:
  ModuleExecutable() = default;
  explicit ModuleExecutable(std::filesystem::path injectedPath);
  std::optional<std::filesystem::path> executablePath() const override;
  // Whether a file can be made in the folder, tried with a probe file that is removed as it
  // closes: access rights on Windows come from ACLs, which only the attempt answers for sure.
  bool folderWritable() const override;

 private:
  std::optional<std::filesystem::path> injectedPath_;
};

// Roaming application data (FOLDERID_RoamingAppData), local application data
// (FOLDERID_LocalAppData) and documents (FOLDERID_Documents) from
// SHGetKnownFolderPath, so a folder the user moved elsewhere is found where it now is.
class ShellKnownFolders : public KnownFolders {
 public:
  std::optional<std::filesystem::path> roamingAppData() const override;
  std::optional<std::filesystem::path> localAppData() const override;
  std::optional<std::filesystem::path> documents() const override;
};

}  // namespace duzov::windows_system
