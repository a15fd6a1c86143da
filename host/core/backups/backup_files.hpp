#pragma once

// Backup files in the backup folder: the name rule, saving, listing, loading and deleting.
// The host never looks inside a backup.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/platform.hpp"

namespace duzov {

inline constexpr const char* kInvalidBackupFilename = "invalid backup filename";

// 1 to 128 bytes, no "/", "\" or NUL, no "..", no ":" as second character, ends in ".bak".
Status validateBackupFilename(std::string_view filename);

// The file a record command's backup name argument `key` names in the backup folder; a name
// that breaks the rule is refused as that argument before any folder is resolved.
Result<std::filesystem::path> backupFileArgument(const HostContext& context,
                                                 std::string_view command, std::string_view key,
                                                 const std::string& filename);

// Names at least four bytes long ending in ".bak", greatest bytes first, so the pages'
// "backup_" + milliseconds + ".bak" names come newest first.
std::vector<std::string> sortBackupNames(std::vector<std::string> names);

Result<json> save_backup_file(const HostContext& context, const std::string& filename,
                              const std::string& data);
Result<json> list_backup_files(const HostContext& context);
Result<json> load_backup_file(const HostContext& context, const std::string& filename);
Result<json> delete_backup_file(const HostContext& context, const std::string& filename);

}  // namespace duzov
