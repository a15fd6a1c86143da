#include "database_copy.hpp"

#include <sqlite3.h>

#include <system_error>

#include "file_access.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

Status backUp(SqliteConnection& source, SqliteConnection& copy) {
  sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
  if (backup == nullptr) return copy.failure(sqlite3_errcode(copy.handle()));
  // One step holds one read snapshot of the source from the first page to the last.
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped == SQLITE_DONE && finished == SQLITE_OK) return Done{};
  const int code = stepped != SQLITE_DONE ? stepped : finished;
  // Damage found while reading marks the source; anything else concerns the copy.
  if (isDamageCode(code)) return source.failure(code);
  return copy.failure(code);
}

}  // namespace

Status copyDatabase(SqliteConnection& source, const fs::path& target) {
  fs::path partial = target;
  partial += ".part";
  std::error_code ignored;
  fs::remove(partial, ignored);
  fs::remove(fs::path(partial.string() + "-journal"), ignored);

  {
    auto copy = SqliteConnection::open(partial, SqliteConnection::Mode::create);
    if (!copy) return Error{copy.error()};
    Status copied = backUp(source, *copy.value());
    if (copied) {
      Result<std::string> journal = copy.value()->queryText("PRAGMA journal_mode = DELETE");
      if (!journal) copied = Error{journal.error()};
    }
    if (!copied) {
      copy.value().reset();
      fs::remove(partial, ignored);
      return copied;
    }
  }
  // SQLite synced the copy when its backup committed; the rename makes it whole at once.
  if (Status moved = renameFile(partial, target); !moved) {
    fs::remove(partial, ignored);
    return moved;
  }
  syncFolder(target.parent_path());
  return Done{};
}

}  // namespace duzov
