/*
 * Makes a backup before a restore without letting pruning take the backup about to be restored,
 * gives such set-aside backups their names back after an interrupted run, and counts the rows of
 * one kind in a checked backup. record_backup_keeping uses a SetAside guard to rename the kept
 * file to its name plus ".keeping", then takes a snapshot and writes the new backup. The guard
 * renames the file back when the function returns, after writeRecordBackup has pruned. While the
 * file is aside its name fails backupMoment, so neither the unchanged check nor the pruning sees
 * it.
 */
#include "backups/backup_keeping.hpp"

#include "backups/backup_files.hpp"
#include "backups/backup_retention.hpp"
#include "backups/record_backups.hpp"
#include "base/utf8_text.hpp"
#include "base/wall_clock.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"
#include "records/record_fields.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSetAsideSuffix = ".keeping";

// Holds a backup under a name the pruning never touches, and gives it its name back.
class SetAside {
 public:
  explicit SetAside(fs::path file)
      : file_(std::move(file)), aside_(fs::path(file_) += kSetAsideSuffix) {}
  Status begin() {
    // A missing file is not an error: nothing moves, moved_ stays false and the destructor does
    // nothing.
    if (!existsAt(file_)) return Done{};
    if (Status moved = renameFile(file_, aside_); !moved) return moved;
    moved_ = true;
    return Done{};
  }
  ~SetAside() {
    // Runs on every return after a successful begin, error returns included, so the kept backup
    // gets its name back however the function ends.
    if (moved_) renameFile(aside_, file_);
  }
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;

 private:
  fs::path file_;
  fs::path aside_;
  bool moved_ = false;
};

}  // namespace

Result<json> record_backup_keeping(ActiveDatabase& active, const std::string& keep) {
  Result<fs::path> kept =
      backupFileArgument(active.context(), "record_backup_keeping", "keep", keep);
  if (!kept) return Error{kept.error()};
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  if (Result<RecordDatabase*> ready = active.ready(false); !ready) {
    return Error{ready.error() + " No backup was made."};
  }
  SetAside aside(kept.value());
  // The file is set aside only after follow and ready succeed, so those failures leave the kept
  // file where it was.
  if (Status begun = aside.begin(); !begun) return Error{begun.error() + " No backup was made."};
  Result<BackupSnapshot> snapshot = takeBackupSnapshot(active.file());
  if (!snapshot) return Error{snapshot.error()};
  Result<std::optional<std::string>> made = writeRecordBackup(
      snapshot.value(), kept.value().parent_path(), nowMilliseconds(), localDayNumber);
  if (!made) return Error{made.error()};
  return made.value() ? json(*made.value()) : json(nullptr);
}

void returnSetAsideBackups(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = pathToText(entry.path().filename());
    if (!name.ends_with(kSetAsideSuffix)) continue;
    const std::string backup = name.substr(0, name.size() - kSetAsideSuffix.size());
    // A leftover is renamed only when its restored name is a valid backup name, and an existing
    // file at that name is never overwritten.
    if (!validateBackupFilename(backup) || existsAt(folder / pathFromText(backup))) continue;
    // A backup that cannot be renamed now stays set aside, whole, for the next start.
    renameFile(entry.path(), folder / pathFromText(backup));
  }
}

Result<json> count_backup_rows(ActiveDatabase& active, const std::string& filename,
                               const std::string& kind) {
  constexpr std::string_view kCommand = "count_backup_rows";
  if (auto problem = kindProblem(kind)) return invalidArgument(kCommand, "kind", *problem);
  Result<fs::path> file = backupFileArgument(active.context(), kCommand, "filename", filename);
  if (!file) return Error{file.error()};
  if (!existsAt(file.value())) {
    return Error{pathToText(file.value()) + ": the backup file does not exist"};
  }
  auto backup = openCheckedBackup(file.value());
  if (!backup) return Error{backup.error()};
  Result<SqliteStatement> count =
      backup.value()->prepare("SELECT count(*) FROM records WHERE kind = ?1");
  if (!count) return Error{count.error()};
  count.value().bindText(1, kind);
  // count(*) gives one row even when nothing matches, so only a failed step is checked.
  Result<bool> row = count.value().step();
  if (!row) return Error{row.error()};
  return json(count.value().columnInteger(0));
}

}  // namespace duzov
