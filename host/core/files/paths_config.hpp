#pragma once

// The operator's folder choice, kept in "paths.json" in the settings folder (beside the
// executable, or the user's configuration folder: data_placement.hpp), and the folders derived
// from it. Nothing is cached: every caller reads the file afresh.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "bridge/platform.hpp"
#include "files/data_placement.hpp"

namespace duzov {

// An absent field or an empty text means no choice: the default folder applies.
struct PathsConfig {
  std::optional<std::string> db_dir;
  std::optional<std::string> backup_dir;

  bool operator==(const PathsConfig&) const = default;
};

// The folders as the pages pass them to a command: an empty text leaves that folder at its
// default.
PathsConfig pathsConfigFromTexts(const std::string& dbDir, const std::string& backupDir);

inline constexpr std::string_view kPathsFileName = "paths.json";
inline constexpr std::string_view kBackupFolderName = "backups";

std::optional<std::filesystem::path> pathsFile(const HostContext& context);

// The configuration held by the text, or none when the text is damaged: not JSON, trailing
// text, a member given twice, a value neither text nor null, an array other than two values.
std::optional<PathsConfig> parsePathsConfig(std::string_view text);

// The byte-exact form written to "paths.json": both members, LF line breaks, no final break.
std::string serialisePathsConfig(const PathsConfig& config);

// Never fails: a missing, unreadable or damaged file means no choice for either folder.
PathsConfig readPathsConfig(const HostContext& context);

Status writePathsConfig(const HostContext& context, const PathsConfig& config);

// The data folder of the placement (data_placement.hpp).
Result<std::filesystem::path> defaultDataDir(const HostContext& context);
Result<std::filesystem::path> resolveDbDir(const HostContext& context);
// The database folder the configuration would name, before it is stored.
Result<std::filesystem::path> resolveDbDirOf(const HostContext& context, const PathsConfig& config);
Result<std::filesystem::path> resolveBackupDir(const HostContext& context);

}  // namespace duzov
