/*
 * Moves the record database to a newly chosen folder. It resolves the folder from the two path
 * texts, brings the active database up to date and ready, and copies its records to the new file
 * when that is a different file. Only then does it write the paths configuration, so every earlier
 * failure returns before the configuration is touched. An existing file at the target is reported
 * back as occupied unless the caller says to use or replace it.
 */
#include "database_folder.hpp"

#include <chrono>

#include "database_copy.hpp"
#include "file_access.hpp"
#include "paths_config.hpp"
#include "record_fields.hpp"
#include "utf8_text.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCommand = "set_database_folder";
constexpr std::string_view kReplacedStem = "morvane-records.replaced-";
// SQLite's companions of a database file, which belong to it when it moves.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

// An empty text gives no value, leaving that field unset in the stored configuration.
std::optional<std::string> fieldFromText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

fs::path withSuffix(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Whether the file is the same one as the active database, reached by any path.
bool isActiveFile(const ActiveDatabase& active, const fs::path& file) {
  // The error_code overload makes a missing target give false instead of throwing; equivalent also
  // matches one file reached through different spellings or links.
  std::error_code error;
  return fs::equivalent(file, active.file(), error) && !error;
}

// Copies the active database beside `target`, then renames whatever holds the target's name
// aside and the copy into its place, so a failure leaves the folder as it was.
Status replaceWithCopy(SqliteConnection& source, const fs::path& target) {
  const fs::path incoming = withSuffix(target, ".incoming");
  if (Status copied = copyDatabase(source, incoming); !copied) return copied;
  // The old file is renamed, never deleted, to a timestamped name such as
  // morvane-records.replaced-1700000000000.db, with its -wal, -shm and -journal companions beside
  // it under the same stem.
  const fs::path aside = target.parent_path() /
                         (std::string(kReplacedStem) + std::to_string(nowMilliseconds()) + ".db");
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

}  // namespace

Result<json> set_database_folder(ActiveDatabase& active, const std::string& dbDir,
                                 const std::string& backupDir, const std::string& existing) {
  if (existing != "" && existing != "use" && existing != "replace") {
    return invalidArgument(kCommand, "existing", "pass \"\" to ask, \"use\" or \"replace\"");
  }
  const PathsConfig config{fieldFromText(dbDir), fieldFromText(backupDir)};
  Result<fs::path> folder = resolveDbDirOf(active.context(), config);
  if (!folder) return Error{folder.error()};
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  Result<RecordDatabase*> database = active.ready(false);
  if (!database) {
    return Error{database.error() + " The database folder was not changed."};
  }

  const fs::path target = fs::absolute(folder.value()).lexically_normal() / kRecordDatabaseFileName;
  bool copied = false;
  if (!isActiveFile(active, target)) {
    if (Status made = createFolders(target.parent_path()); !made) {
      return Error{"Cannot create the database folder " + pathToText(target.parent_path()) + ": " +
                   made.error() + ". The database folder was not changed."};
    }
    const bool occupied = existsAt(target);
    // With no choice given, an existing file stops the command before anything is copied or
    // written, so the page can ask and call again with use or replace.
    if (occupied && existing.empty()) {
      return json{{"state", "occupied"}, {"file", pathToText(target)}};
    }
    // With use, the existing file stays as it is and only the configuration changes, so copied
    // stays false.
    if (!occupied || existing == "replace") {
      SqliteConnection& source = database.value()->connection();
      const Status done = occupied ? replaceWithCopy(source, target) : copyDatabase(source, target);
      if (!done) {
        return Error{"Cannot copy the records to " + pathToText(target) + ": " + done.error() +
                     ". The database folder was not changed."};
      }
      copied = true;
    }
  }
  if (Status written = write_paths_config(active.context(), config); !written) {
    return Error{written.error()};
  }
  return json{{"state", "saved"}, {"copied", copied}};
}

}  // namespace duzov
