#include "records/active_database.hpp"

#include <system_error>

#include "base/utf8_text.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"
#include "records/database_copy.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDamagedStem = "morvane-records.damaged-";

std::string inUseElsewhereText(const fs::path& file) {
  return "Another copy of ZUVO Duzov is using the record database " + pathToText(file) +
         ". Close the other copy, then try again.";
}

// The folder's lock, or null when another running copy of the program holds it.
Result<std::unique_ptr<HeldFileLock>> tryFolderLock(FileLocks& locks, const fs::path& folder) {
  Result<std::unique_ptr<HeldFileLock>> lock = locks.tryLock(folder / kRecordLockFileName);
  if (!lock) {
    return Error{"Cannot lock the record database " + pathToText(folder / kRecordDatabaseFileName) +
                 ": " + lock.error()};
  }
  return lock;
}

}  // namespace

ActiveDatabase::ActiveDatabase(const HostContext& context, FileLocks& locks)
    : context_(context), locks_(locks) {}

ActiveDatabase::~ActiveDatabase() = default;

Status ActiveDatabase::follow() {
  // The file opened first stays in use until the program starts again: a new folder choice
  // (with its copy of the records, see database_folder.hpp) applies from the next start.
  if (lock_) return Done{};
  inUseElsewhere_ = false;
  Result<fs::path> folder = resolveDbDir(context_);
  if (!folder) return Error{folder.error()};
  const fs::path chosen = fs::absolute(folder.value()).lexically_normal();
  const fs::path requested = chosen / kRecordDatabaseFileName;

  if (Status made = createFolders(chosen); !made) {
    return Error{"Cannot create the database folder " + pathToText(chosen) + ": " + made.error()};
  }
  std::error_code error;
  fs::path resolved = fs::canonical(chosen, error);
  if (error) resolved = chosen;
  return switchTo(resolved, requested);
}

Result<std::unique_ptr<HeldFileLock>> ActiveDatabase::lockOtherFolder(const fs::path& folder) {
  Result<std::unique_ptr<HeldFileLock>> lock = tryFolderLock(locks_, folder);
  if (lock && !lock.value()) return Error{inUseElsewhereText(folder / kRecordDatabaseFileName)};
  return lock;
}

Status ActiveDatabase::switchTo(const fs::path& folder, const fs::path& requested) {
  const fs::path file = folder / kRecordDatabaseFileName;
  Result<std::unique_ptr<HeldFileLock>> lock = tryFolderLock(locks_, folder);
  if (!lock) return Error{lock.error()};
  if (!lock.value()) {
    inUseElsewhere_ = true;
    return Error{inUseElsewhereText(file)};
  }
  database_.reset();
  damage_.reset();
  lock_ = std::move(lock.value());
  requested_ = requested;
  file_ = file;
  const bool existed = existsAt(file);
  Result<std::unique_ptr<RecordDatabase>> opened = RecordDatabase::open(file);
  if (opened) {
    database_ = std::move(opened.value());
  } else if (existed) {
    damage_ = opened.error();
  } else {
    // Nothing was there to keep: the next command tries again.
    lock_.reset();
    requested_.clear();
    return Error{"Cannot create the record database: " + opened.error()};
  }
  return Done{};
}

Result<RecordDatabase*> ActiveDatabase::ready(bool writing) {
  if (damage_) {
    return Error{"The record database " + pathToText(file_) + " is damaged (" + *damage_ + "). " +
                 (writing ? "Nothing was saved. " : "") +
                 "Restore a backup to go on; the damaged file is kept."};
  }
  if (!database_) return Error{"The record database is not open"};
  return database_.get();
}

Error ActiveDatabase::noteFailure(const std::string& error) {
  if (database_ && database_->connection().sawDamage()) {
    damage_ = error;
    database_.reset();
  }
  return Error{error};
}

Status ActiveDatabase::replaceWith(SqliteConnection& backup) {
  // A damaged file has no database open on it (switchTo and noteFailure see to that); letting
  // go here only makes sure that nothing holds the file while it moves aside.
  database_.reset();
  if (Status replaced = replaceWithCopy(backup, file_, kDamagedStem); !replaced) return replaced;

  damage_.reset();
  Result<std::unique_ptr<RecordDatabase>> opened = RecordDatabase::open(file_);
  if (!opened) {
    damage_ = opened.error();
    return Error{opened.error()};
  }
  database_ = std::move(opened.value());
  return database_->markRestored();
}

}  // namespace duzov
