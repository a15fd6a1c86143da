/*
 * Writes, checks and describes SQLite backups of the record database. takeBackupSnapshot opens its
 * own connection and begins a transaction, and writeRecordBackup commits it after copying. Before
 * copying, writeRecordBackup skips the work when the newest backup's stamp already matches, then
 * picks the name with nextBackupMoment and prunes with backupsToPrune. openCheckedBackup runs the
 * schema check, SQLite's integrity check and checkBackupRows in that order, and describeBackupFile
 * opens database backups through it.
 */
#include "backups/record_backups.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "base/utf8_text.hpp"
#include "files/file_access.hpp"
#include "records/database_copy.hpp"
#include "records/record_database.hpp"
#include "records/record_fields.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// SQLite's 16-byte header, including its closing NUL, which the explicit length keeps inside the
// view.
constexpr std::string_view kDatabaseHeader{"SQLite format 3\0", 16};

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  // A missing or unreadable folder, or an error part way through, ends the listing with the names
  // gathered so far, possibly none.
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    names.push_back(pathToText(entry->path().filename()));
  }
  return names;
}

// Only valid backup names count; on equal moments the first one listed wins, because the
// comparison is strict.
std::optional<std::string> newestBackup(const std::vector<std::string>& names) {
  std::optional<std::string> newest;
  std::int64_t newestMoment = -1;
  for (const std::string& name : names) {
    const auto moment = backupMoment(name);
    if (moment && *moment > newestMoment) {
      newestMoment = *moment;
      newest = name;
    }
  }
  return newest;
}

// The stamp a backup file carries; none when it is no readable record database.
std::optional<DatabaseStamp> stampOfBackup(const fs::path& file) {
  // Only files with SQLite's header are opened. Any failure gives none, which never equals the
  // snapshot's stamp, so a new backup is then made.
  if (!looksLikeDatabase(file)) return std::nullopt;
  auto connection = SqliteConnection::open(file, SqliteConnection::Mode::readOnly);
  if (!connection || !checkRecordSchema(*connection.value())) return std::nullopt;
  Result<DatabaseStamp> stamp = readStamp(*connection.value());
  if (!stamp) return std::nullopt;
  return stamp.value();
}

Result<json> probeRow(SqliteConnection& backup, const std::vector<std::string>& kinds) {
  Result<SqliteStatement> newest = backup.prepare(
      "SELECT id, body FROM records WHERE kind = ?1 ORDER BY day DESC, seq DESC LIMIT 1");
  if (!newest) return Error{newest.error()};
  SqliteStatement& statement = newest.value();
  // One prepared statement serves every kind: it is reset after a kind without rows and rebound
  // for the next. Null comes back when no kind has a row or the list is empty.
  for (const std::string& kind : kinds) {
    statement.bindText(1, kind);
    Result<bool> row = statement.step();
    if (!row) return Error{row.error()};
    if (row.value()) {
      return json{
          {"kind", kind}, {"id", statement.columnText(0)}, {"body", columnBody(statement, 1)}};
    }
    statement.reset();
  }
  return json(nullptr);
}

// What is wrong with the row the statement stands on (kind, id, day, created, body), by the rules
// record_write keeps; none when nothing is.
std::optional<std::string> rowProblem(SqliteStatement& row) {
  constexpr std::pair<const char*, FieldCheck> kTextColumns[] = {
      {"kind", kindProblem}, {"id", idProblem}, {"day", dayProblem}, {"created", createdProblem}};
  // The text columns are checked in the order kind, id, day, created, so the first failing one
  // names the problem.
  for (int column = 0; column < 4; ++column) {
    const auto& [name, check] = kTextColumns[column];
    if (!row.columnIsText(column)) return std::string(name) + ": it must be a text";
    if (auto problem = check(row.columnText(column))) return std::string(name) + ": " + *problem;
  }
  if (row.columnIsBlob(4)) {
    // A blob body is judged by the size of its Base64 text: n bytes take (n + 2) / 3 * 4
    // characters, so 3 bytes count as 4 and 4 bytes as 8.
    if ((row.columnBlob(4).size() + 2) / 3 * 4 > kMaxBodyBytes) return "body: it is over 16 MiB";
    return std::nullopt;
  }
  if (!row.columnIsText(4)) return "body: it must be a text";
  if (auto problem = bodyProblem(row.columnText(4))) return "body: " + *problem;
  return std::nullopt;
}

// A backup edited outside the program may hold rows that record_write would refuse; restored,
// the pages could neither read them back as they are nor address them, so such a backup fails
// its check.
Status checkBackupRows(SqliteConnection& backup) {
  const std::string file = pathToText(backup.file());
  Result<SqliteStatement> rows =
      backup.prepare("SELECT kind, id, day, created, body, seq FROM records ORDER BY seq");
  if (!rows) return Error{rows.error()};
  for (;;) {
    Result<bool> row = rows.value().step();
    if (!row) return Error{row.error()};
    if (!row.value()) break;
    if (auto problem = rowProblem(rows.value())) {
      return Error{file + ": row " + std::to_string(rows.value().columnInteger(5)) +
                   " of the backup breaks the record rules (" + *problem +
                   "), so the backup cannot be restored"};
    }
  }
  // Counts the (kind, id) pairs held more than once; any such pair fails the backup even when each
  // row passes on its own.
  Result<std::int64_t> repeated = backup.queryInteger(
      "SELECT count(*) FROM (SELECT 1 FROM records GROUP BY kind, id HAVING count(*) > 1)");
  if (!repeated) return Error{repeated.error()};
  if (repeated.value() > 0) {
    return Error{file +
                 ": the backup holds a record twice (the same kind and id), so it cannot "
                 "be restored"};
  }
  return Done{};
}

}  // namespace

bool looksLikeDatabase(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[16] = {};
  // A file shorter than 16 bytes fails the read and counts as no database.
  if (!in.read(header, sizeof header)) return false;
  return std::string_view(header, sizeof header) == kDatabaseHeader;
}

Result<BackupSnapshot> takeBackupSnapshot(const fs::path& databaseFile) {
  auto source = SqliteConnection::open(databaseFile, SqliteConnection::Mode::readWrite);
  if (!source) return Error{source.error()};
  SqliteConnection& db = *source.value();
  // The first read inside the transaction fixes the snapshot: the stamp and the copy agree.
  if (Status begun = db.execute("BEGIN"); !begun) return Error{begun.error()};
  Result<DatabaseStamp> stamp = readStamp(db);
  if (!stamp) return Error{stamp.error()};
  return BackupSnapshot{std::move(source).value(), stamp.value()};
}

Result<std::optional<std::string>> writeRecordBackup(BackupSnapshot& snapshot,
                                                     const fs::path& backupFolder, std::int64_t now,
                                                     const LocalDayOf& dayOf) {
  SqliteConnection& db = *snapshot.connection;
  std::vector<std::string> names = namesIn(backupFolder);
  const std::optional<std::string> newest = newestBackup(names);
  // Nothing is written when the newest backup by name carries the snapshot's stamp; an unreadable
  // newest backup never matches.
  if (newest && stampOfBackup(backupFolder / pathFromText(*newest)) == snapshot.stamp) {
    return std::optional<std::string>();
  }

  if (Status made = createFolders(backupFolder); !made) {
    return Error{"Cannot create the backup folder " + pathToText(backupFolder) + ": " +
                 made.error()};
  }
  // The new backup must be the newest by name even when the clock went back.
  const std::int64_t moment = nextBackupMoment(names, now);
  const std::string name = backupName(moment);
  if (Status copied = copyDatabase(db, backupFolder / name); !copied) return Error{copied.error()};
  db.execute("COMMIT");

  names.push_back(name);
  // The new name is added first and its moment serves as now, so the fresh backup ranks first and
  // its local day is today.
  for (const std::string& old : backupsToPrune(names, moment, dayOf)) {
    // A backup that cannot be deleted now is pruned by a later backup.
    removeFile(backupFolder / pathFromText(old));
  }
  return std::optional<std::string>(name);
}

Result<std::unique_ptr<SqliteConnection>> openCheckedBackup(const fs::path& file) {
  auto connection = SqliteConnection::open(file, SqliteConnection::Mode::readOnly);
  if (!connection) return connection;
  SqliteConnection& backup = *connection.value();
  if (Status ours = checkRecordSchema(backup); !ours) return Error{ours.error()};
  // integrity_check(1) reports at most one problem; a sound file gives the single row "ok", and no
  // row at all fails with an empty verdict.
  Result<SqliteStatement> check = backup.prepare("PRAGMA integrity_check(1)");
  if (!check) return Error{check.error()};
  Result<bool> row = check.value().step();
  if (!row) return Error{row.error()};
  const std::string verdict = row.value() ? check.value().columnText(0) : std::string();
  if (verdict != "ok") {
    return Error{pathToText(file) + ": the backup fails SQLite's integrity check (" + verdict +
                 ")"};
  }
  if (Status rows = checkBackupRows(backup); !rows) return Error{rows.error()};
  return connection;
}

Result<json> describeBackupFile(const fs::path& file, const std::vector<std::string>& probeKinds) {
  if (!existsAt(file)) return Error{pathToText(file) + ": the backup file does not exist"};
  // The header decides the format: a SQLite file must pass openCheckedBackup, and anything else is
  // accepted as a text backup only when it is non-empty, valid UTF-8.
  if (looksLikeDatabase(file)) {
    auto backup = openCheckedBackup(file);
    if (!backup) return Error{backup.error()};
    Result<std::int64_t> rows = backup.value()->queryInteger("SELECT count(*) FROM records");
    if (!rows) return Error{rows.error()};
    Result<json> probe = probeRow(*backup.value(), probeKinds);
    if (!probe) return probe;
    return json{{"format", "database"}, {"rows", rows.value()}, {"probe", probe.value()}};
  }
  Result<std::string> bytes = readFileBytes(file);
  if (!bytes) return Error{pathToText(file) + ": the backup file cannot be read: " + bytes.error()};
  if (bytes.value().empty()) return Error{pathToText(file) + ": the backup file is empty"};
  if (!isValidUtf8(bytes.value())) {
    return Error{pathToText(file) +
                 ": the backup file is neither a record database nor a text backup"};
  }
  return json{{"format", "document"}};
}

}  // namespace duzov
