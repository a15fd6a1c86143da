#include "records/database_folder.hpp"

#include "base/utf8_text.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"
#include "keys/data_key_keeper.hpp"
#include "records/database_copy.hpp"
#include "records/record_fields.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCommand = "set_database_folder";
constexpr std::string_view kReplacedStem = "morvane-records.replaced-";

// Whether the file is the same one as the active database, reached by any path.
bool isActiveFile(const ActiveDatabase& active, const fs::path& file) {
  std::error_code error;
  return fs::equivalent(file, active.file(), error) && !error;
}

// The records already in a folder chosen to be used as they are must be this venue's: rows
// sealed under another venue's key would not open here, and this counter's new rows would not
// open there. A file that is no record database goes through, and is named as damaged as any.
Status sameVenue(const ActiveDatabase& active, const fs::path& file) {
  const DataKeyKeeper* keys = active.context().keys;
  if (keys == nullptr || !keys->key()) return Done{};
  auto records = RecordDatabase::open(file);
  if (!records) return Done{};
  Result<bool> opens = keys->opens(*records.value());
  if (!opens || opens.value()) return Done{};
  return Error{pathToText(file) +
               " holds another venue's records: they are sealed under a different data key, so "
               "this counter cannot open them. The database folder was not changed. Choose "
               "another folder, or replace that database with a copy of this counter's records"};
}

}  // namespace

Result<json> set_database_folder(ActiveDatabase& active, const std::string& dbDir,
                                 const std::string& backupDir, const std::string& existing) {
  if (existing != "" && existing != "use" && existing != "replace") {
    return invalidArgument(kCommand, "existing", "pass \"\" to ask, \"use\" or \"replace\"");
  }
  const PathsConfig config = pathsConfigFromTexts(dbDir, backupDir);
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
    // Held until the copy is in place: another running copy of the program that works in
    // that folder keeps its database, and this one does not copy over it.
    Result<std::unique_ptr<HeldFileLock>> held = active.lockOtherFolder(target.parent_path());
    if (!held) return Error{held.error() + " The database folder was not changed."};
    const bool occupied = existsAt(target);
    if (occupied && existing.empty()) {
      return json{{"state", "occupied"}, {"file", pathToText(target)}};
    }
    if (occupied && existing == "use") {
      if (Status same = sameVenue(active, target); !same) return Error{same.error()};
    }
    if (!occupied || existing == "replace") {
      SqliteConnection& source = database.value()->connection();
      const Status done =
          occupied ? replaceWithCopy(source, target, kReplacedStem) : copyDatabase(source, target);
      if (!done) {
        return Error{"Cannot copy the records to " + pathToText(target) + ": " + done.error() +
                     ". The database folder was not changed."};
      }
      copied = true;
    }
  }
  if (Status written = writePathsConfig(active.context(), config); !written) {
    return Error{written.error()};
  }
  return json{{"state", "saved"}, {"copied", copied}};
}

}  // namespace duzov
