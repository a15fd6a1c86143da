#pragma once

// Moving the record database to another folder: the records are copied to the new folder
// before the folder choice is stored, and the program works in the new file from its next
// start. The file in the old folder stays as it was.

#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "records/active_database.hpp"

namespace duzov {

// Runs on the database thread. `existing` says what to do when the new folder already holds a
// record database: "" asks (the reply is {"state": "occupied", "file": <that file>} and
// nothing changes), "use" keeps that file as it is, "replace" renames it aside
// ("morvane-records.replaced-<ms>.db", never deleted) and puts the copy in its place. A new
// folder without a database gets a consistent copy (SQLite online backup) of the active one.
// Only then are both folders stored; {"state": "saved", "copied": bool}. A failed copy
// stores nothing and names the file.
Result<json> set_database_folder(ActiveDatabase& active, const std::string& dbDir,
                                 const std::string& backupDir, const std::string& existing);

}  // namespace duzov
