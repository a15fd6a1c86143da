/*
 * Checks backup file names and turns them into paths inside the backup folder, then saves, lists,
 * loads and deletes those files. Save, load and delete go through backupTarget, which applies the
 * name rule before resolving the folder, so a bad name always fails with kInvalidBackupFilename;
 * backupFileArgument applies the same rule but reports it through invalidArgument. Saving creates
 * the folder and writes atomically; listing returns the ".bak" names sorted, or an empty array
 * when the folder is missing. Load and delete answer null for a file that is not there.
 */
#include "backups/backup_files.hpp"

#include <algorithm>
#include <functional>
#include <system_error>

#include "base/os_error.hpp"
#include "base/utf8_text.hpp"
#include "files/atomic_file.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"
#include "records/record_fields.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::size_t kMaxFilenameBytes = 128;

// Whether the name's second character (not its second byte: a first character may take
// several bytes) is ":", as in "C:x.bak", which the system would read as a drive.
bool secondCharacterIsColon(std::string_view name) {
  if (name.empty()) return false;
  const auto lead = static_cast<unsigned char>(name.front());
  // The lead byte gives the length of the first character; for "é:x.bak", é is the two bytes 0xC3
  // 0xA9, so name[2] is ':' and the name is refused.
  const std::size_t firstLength = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return name.size() > firstLength && name[firstLength] == ':';
}

bool endsWithBackupSuffix(std::string_view name) {
  return name.size() >= kBackupSuffix.size() &&
         name.substr(name.size() - kBackupSuffix.size()) == kBackupSuffix;
}

Result<fs::path> inBackupFolder(const HostContext& context, const std::string& filename) {
  Result<fs::path> folder = resolveBackupDir(context);
  if (!folder) return folder;
  return folder.value() / pathFromText(filename);
}

// The name rule comes before any folder is resolved, so it answers even without a folder.
Result<fs::path> backupTarget(const HostContext& context, const std::string& filename) {
  const Status valid = validateBackupFilename(filename);
  if (!valid) return Error{valid.error()};
  return inBackupFolder(context, filename);
}

}  // namespace

Status validateBackupFilename(std::string_view filename) {
  // The explicit length 3 puts NUL in the set; ".." is refused anywhere in the name, so "a..bak"
  // fails too.
  const bool valid =
      !filename.empty() && filename.size() <= kMaxFilenameBytes &&
      filename.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
      filename.find("..") == std::string_view::npos && !secondCharacterIsColon(filename) &&
      endsWithBackupSuffix(filename);
  if (!valid) return Error{kInvalidBackupFilename};
  return Done{};
}

Result<fs::path> backupFileArgument(const HostContext& context, std::string_view command,
                                    std::string_view key, const std::string& filename) {
  if (Status valid = validateBackupFilename(filename); !valid) {
    return invalidArgument(command, key, valid.error());
  }
  return inBackupFolder(context, filename);
}

std::vector<std::string> sortBackupNames(std::vector<std::string> names) {
  // Names are compared byte by byte, so with digit strings of equal length
  // "backup_1700000000500.bak" comes before "backup_1700000000100.bak".
  std::erase_if(names, [](const std::string& name) { return !endsWithBackupSuffix(name); });
  // std::string compares its characters as unsigned bytes, and a longer name after a common
  // prefix is the greater one.
  std::sort(names.begin(), names.end(), std::greater<>());
  return names;
}

Result<json> save_backup_file(const HostContext& context, const std::string& filename,
                              const std::string& data) {
  Result<fs::path> target = backupTarget(context, filename);
  if (!target) return Error{target.error()};
  // The name holds no separator, so this parent is the backup folder itself.
  const Status created = createFolders(target.value().parent_path());
  if (!created) return Error{created.error()};
  const Status written = writeFileAtomically(target.value(), data);
  if (!written) return Error{written.error()};
  return json(nullptr);
}

Result<json> list_backup_files(const HostContext& context) {
  Result<fs::path> folder = resolveBackupDir(context);
  if (!folder) return Error{folder.error()};
  // A missing folder is an empty list, not an error.
  if (!existsAt(folder.value())) return json::array();

  std::error_code error;
  fs::directory_iterator entry(folder.value(), error);
  if (error) return osError(error);
  std::vector<std::string> names;
  // An entry that cannot be read ends the walk; the names read so far are kept.
  for (; entry != fs::directory_iterator(); entry.increment(error)) {
    if (error) break;
    names.push_back(pathToText(entry->path().filename()));
  }
  return json(sortBackupNames(std::move(names)));
}

Result<json> load_backup_file(const HostContext& context, const std::string& filename) {
  Result<fs::path> target = backupTarget(context, filename);
  if (!target) return Error{target.error()};
  Result<std::optional<std::string>> text = readTextFileIfExists(target.value());
  if (!text) return Error{text.error()};
  // A missing file gives null, while an empty file gives "".
  if (!text.value()) return json(nullptr);
  return json(*text.value());
}

Result<json> delete_backup_file(const HostContext& context, const std::string& filename) {
  Result<fs::path> target = backupTarget(context, filename);
  if (!target) return Error{target.error()};
  // A missing file gives the same null as a successful delete.
  if (!existsAt(target.value())) return json(nullptr);
  const Status removed = removeFile(target.value());
  if (!removed) return Error{removed.error()};
  return json(nullptr);
}

}  // namespace duzov
