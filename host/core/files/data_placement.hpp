#pragma once

// Where the program keeps its data (the default database and backup folders, the device
// identifier) and its settings files ("paths.json", "printers.json"). A copy run from a folder
// it may write to is a portable copy: it keeps everything beside itself, so the folder can be
// carried to another computer whole. A copy installed where it may not write (under /usr, or
// Program Files) keeps them in the user's own folders instead. Every caller asks here, so the
// two places never disagree.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// What the machine tells about the running program and its user.
struct PlacementFacts {
  std::optional<std::filesystem::path> executableDir;
  bool executableDirWritable = false;
  std::optional<std::filesystem::path> localAppData;
  std::optional<std::filesystem::path> roamingAppData;
};

struct DataPlacement {
  Result<std::filesystem::path> dataDir;
  Result<std::filesystem::path> settingsDir;
  bool besideExecutable = false;
};

// The name of the program's folder inside each of the user's folders.
inline constexpr std::string_view kUserFolderName = "zuvo-duzov";
inline constexpr std::string_view kDataFolderName = "data";
inline constexpr const char* kCannotResolveExecutablePath = "Cannot resolve executable path";

// The folder that holds the running executable; none when its path is unknown or has no
// parent.
std::optional<std::filesystem::path> executableDir(const ExecutableLocation& executable);

// The roaming application data folder + "com.zuvo.duzov", where older versions kept their data.
std::optional<std::filesystem::path> appDataDir(const KnownFolders& knownFolders);

// The user's own settings folder (the roaming application data folder + "zuvo-duzov"), for a
// portable copy as for an installed one: what must never travel with the program's folder, the
// data key's file, lives here.
std::optional<std::filesystem::path> userSettingsDir(const KnownFolders& knownFolders);

// Beside a writable executable's folder: "data" there, the settings in the folder itself.
// Beside a read-only one: the local application data folder + "zuvo-duzov" and the roaming
// one + "zuvo-duzov". With the executable's folder unknown, as older versions did: the data in
// the roaming folder + "com.zuvo.duzov", and no settings file.
DataPlacement placeData(const PlacementFacts& facts);

PlacementFacts placementFacts(const HostContext& context);

DataPlacement dataPlacement(const HostContext& context);

// A settings file of the placement's settings folder; none when that folder is unknown.
std::optional<std::filesystem::path> settingsFile(const HostContext& context,
                                                  std::string_view name);

// The settings file to write, its folder made first when it is one of the user's folders (the
// executable's own folder is never made: a missing one is an error to report).
Result<std::filesystem::path> settingsFileToWrite(const HostContext& context,
                                                  std::string_view name);

}  // namespace duzov
