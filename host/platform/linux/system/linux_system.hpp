#pragma once

// Linux answers to the host's system questions: where the executable lives, the XDG known
// folders, and the machine identifier. Plain C++, no GUI.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/platform.hpp"

namespace duzov::linux_system {

// The running executable from /proc/self/exe, or an injected path (tests, or a launcher
// that places the data elsewhere).
class ProcSelfExecutable : public ExecutableLocation {
 public:
  ProcSelfExecutable() = default;
  explicit ProcSelfExecutable(std::filesystem::path injectedPath);
  std::optional<std::filesystem::path> executablePath() const override;
  // Writable for this user (access(2), so a read-only mount counts too). A folder under /usr is
  // never writable here, even for root: the FHS has /usr shareable and read-only, so an
  // installed copy run by root keeps its data in root's folders rather than in /usr/bin.
  bool folderWritable() const override;

 private:
  std::optional<std::filesystem::path> injectedPath_;
};

// Whether the folder lies in /usr (the folder itself included), judged on the path's text.
bool underUsr(const std::filesystem::path& folder);

// Looks up an environment variable; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> processEnvironment(const char* name);

// Roaming application data: $XDG_CONFIG_HOME when absolute, else $HOME/.config.
// Local application data: $XDG_DATA_HOME when absolute, else $HOME/.local/share.
// Documents: XDG_DOCUMENTS_DIR from the user-dirs.dirs file of that folder, else $HOME/Documents.
class XdgKnownFolders : public KnownFolders {
 public:
  explicit XdgKnownFolders(EnvironmentLookup environment = processEnvironment);
  std::optional<std::filesystem::path> roamingAppData() const override;
  std::optional<std::filesystem::path> localAppData() const override;
  std::optional<std::filesystem::path> documents() const override;

 private:
  std::optional<std::filesystem::path> home() const;
  EnvironmentLookup environment_;
};

// The value of XDG_DOCUMENTS_DIR in the text of a user-dirs.dirs file, with a leading "$HOME"
// replaced by `home`; none when the file does not set it or sets it to a relative path.
std::optional<std::filesystem::path> documentsFromUserDirs(std::string_view userDirsText,
                                                           const std::filesystem::path& home);

// The content of /etc/machine-id (or an injected file), untrimmed; none when unreadable.
class MachineIdFile : public MachineIdSource {
 public:
  explicit MachineIdFile(std::filesystem::path file = "/etc/machine-id");
  std::optional<std::string> machineIdentifier() override;

 private:
  std::filesystem::path file_;
};

}  // namespace duzov::linux_system
