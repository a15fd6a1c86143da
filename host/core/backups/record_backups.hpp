#pragma once

// Backups of the record database: SQLite copies in the backup folder, made on the backup
// thread, checked and read back for a restore.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backups/backup_retention.hpp"
#include "base/json.hpp"
#include "base/result.hpp"
#include "records/record_database.hpp"
#include "records/sqlite_handle.hpp"

namespace duzov {

// One read snapshot of the database file on a connection of its own: taken on the database
// thread, so it holds exactly the writes that came before the backup command, and copied on
// the backup thread while the database thread goes on writing into the write-ahead log.
struct BackupSnapshot {
  std::unique_ptr<SqliteConnection> connection;
  DatabaseStamp stamp;
};

Result<BackupSnapshot> takeBackupSnapshot(const std::filesystem::path& databaseFile);

// Copies the snapshot to "backup_<now>.bak" in `backupFolder` (created when missing), then
// prunes the older backups (backupsToPrune). Gives the new name, or none when the newest
// backup already holds this database at this generation: nothing changed since.
Result<std::optional<std::string>> writeRecordBackup(BackupSnapshot& snapshot,
                                                     const std::filesystem::path& backupFolder,
                                                     std::int64_t now, const LocalDayOf& dayOf);

// A read-only connection to a backup that is a record database and passes SQLite's integrity
// check; an error naming the file otherwise.
Result<std::unique_ptr<SqliteConnection>> openCheckedBackup(const std::filesystem::path& file);

// check_backup_file's answer for the file: {"format":"database","rows","probe"} for a good
// record database, where the probe is the newest row of the first of `probeKinds` that has
// one; {"format":"document"} for a text backup; an error naming the file when it is missing,
// unreadable, damaged or neither.
Result<json> describeBackupFile(const std::filesystem::path& file,
                                const std::vector<std::string>& probeKinds);

// Whether the file begins with SQLite's header; false when it cannot be read.
bool looksLikeDatabase(const std::filesystem::path& file);

}  // namespace duzov
