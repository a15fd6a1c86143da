/*
 * Decides where data and settings live from facts about the machine. placementFacts asks the
 * executable location and the known folders, placeData turns those facts into a DataPlacement, and
 * dataPlacement chains the two, so each call reads the machine afresh. Each folder in a
 * DataPlacement is either a path or an error text saying what is unknown, so callers such as
 * settingsFile and settingsFileToWrite can pass that error on. besideExecutable marks the portable
 * case, and it decides whether settingsFileToWrite may create the folder.
 */
#include "files/data_placement.hpp"

#include <system_error>

#include "base/os_error.hpp"
#include "base/utf8_text.hpp"
#include "bridge/app_config.hpp"

namespace duzov {

namespace fs = std::filesystem;

std::optional<fs::path> executableDir(const ExecutableLocation& executable) {
  const std::optional<fs::path> path = executable.executablePath();
  // A path that is only a root or a bare name yields nothing, so the parent taken below is a real
  // folder.
  if (!path || !path->has_filename() || !path->has_parent_path()) return std::nullopt;
  return path->parent_path();
}

std::optional<fs::path> appDataDir(const KnownFolders& knownFolders) {
  const std::optional<fs::path> roaming = knownFolders.roamingAppData();
  if (!roaming) return std::nullopt;
  return *roaming / app::kIdentifier;
}

std::optional<fs::path> userSettingsDir(const KnownFolders& knownFolders) {
  const std::optional<fs::path> roaming = knownFolders.roamingAppData();
  if (!roaming) return std::nullopt;
  return *roaming / kUserFolderName;
}

DataPlacement placeData(const PlacementFacts& facts) {
  if (!facts.executableDir) {
    // The settings error is the executable one, so with no executable folder there is never a
    // settings folder; only the data folder can fall back.
    DataPlacement unknown{Error{"Cannot resolve the data folder: neither the executable's folder "
                                "nor the user's application data folder is known"},
                          Error{kCannotResolveExecutablePath}, false};
    // With the roaming folder known, dataDir becomes a path while settingsDir keeps its error.
    if (facts.roamingAppData) unknown.dataDir = *facts.roamingAppData / app::kIdentifier;
    return unknown;
  }
  const fs::path& folder = *facts.executableDir;
  // A writable folder means a portable copy: data goes in its "data" subfolder and settings sit in
  // the folder itself.
  if (facts.executableDirWritable) return {folder / kDataFolderName, folder, true};

  const std::string readOnly =
      "the program's folder " + pathToText(folder) + " is read-only (an installed copy) and ";
  DataPlacement user{
      Error{"Cannot resolve the data folder: " + readOnly +
            "the user's data folder is unknown; set HOME (or XDG_DATA_HOME) to an absolute "
            "folder, or run a copy of the program from a folder you can write to"},
      Error{"Cannot resolve the settings folder: " + readOnly +
            "the user's configuration folder is unknown; set HOME (or XDG_CONFIG_HOME) to an "
            "absolute folder, or run a copy of the program from a folder you can write to"},
      false};
  // Local and roaming are filled independently, so one folder may be a path while the other keeps
  // its error text.
  if (facts.localAppData) user.dataDir = *facts.localAppData / kUserFolderName;
  if (facts.roamingAppData) user.settingsDir = *facts.roamingAppData / kUserFolderName;
  return user;
}

PlacementFacts placementFacts(const HostContext& context) {
  PlacementFacts facts;
  facts.executableDir = executableDir(context.executable);
  // Writability is asked only when the folder is known, so the flag is never true for an unknown
  // folder.
  facts.executableDirWritable = facts.executableDir && context.executable.folderWritable();
  facts.localAppData = context.knownFolders.localAppData();
  facts.roamingAppData = context.knownFolders.roamingAppData();
  return facts;
}

DataPlacement dataPlacement(const HostContext& context) {
  return placeData(placementFacts(context));
}

std::optional<fs::path> settingsFile(const HostContext& context, std::string_view name) {
  const Result<fs::path> folder = dataPlacement(context).settingsDir;
  if (!folder) return std::nullopt;
  return folder.value() / name;
}

Result<fs::path> settingsFileToWrite(const HostContext& context, std::string_view name) {
  const DataPlacement placement = dataPlacement(context);
  if (!placement.settingsDir) return Error{placement.settingsDir.error()};
  const fs::path& folder = placement.settingsDir.value();
  // The executable's own folder is never created here; only a user folder is made on demand.
  if (!placement.besideExecutable) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
      return Error{"Cannot create the settings folder " + pathToText(folder) + ": " +
                   osErrorText(error) + "; check that it can be written to"};
    }
  }
  return folder / name;
}

}  // namespace duzov
