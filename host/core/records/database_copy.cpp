#include "records/database_copy.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <system_error>

#include "base/wall_clock.hpp"
#include "files/file_access.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// SQLite's companions of a database file, which belong to it when it moves.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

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
  const fs::path partial = withSuffix(target, ".part");
  std::error_code ignored;
  fs::remove(partial, ignored);
  fs::remove(withSuffix(partial, "-journal"), ignored);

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

Status replaceWithCopy(SqliteConnection& source, const fs::path& target,
                       std::string_view asideStem) {
  const fs::path incoming = withSuffix(target, ".incoming");
  if (Status copied = copyDatabase(source, incoming); !copied) return copied;
  const fs::path aside =
      target.parent_path() / (std::string(asideStem) + std::to_string(nowMilliseconds()) + ".db");
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(target, suffix);
    if (!existsAt(companion)) continue;
    if (Status moved = renameFile(companion, withSuffix(aside, suffix)); !moved) {
      removeFile(incoming);
      return moved;
    }
  }
  if (Status installed = renameFile(incoming, target); !installed) return installed;
  syncFolder(target.parent_path());
  return Done{};
}

}  // namespace duzov
