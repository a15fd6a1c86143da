#pragma once

// A backup made just before a restore: it must not push out the backup about to be restored,
// though the keeping rule would (the oldest of more than ten).

#include <filesystem>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "records/active_database.hpp"

namespace duzov {

// Runs on the database thread: like record_backup, but the backup named `keep` stays in the
// backup folder whatever the pruning would take. The new backup's name, or null when nothing
// changed since the newest backup.
Result<json> record_backup_keeping(ActiveDatabase& active, const std::string& keep);

// Gives the backups in `folder` that a restore had set aside their names back, after a run
// that stopped before it could (a power cut while the backup before a restore was made), so
// none stays out of the list. A name that is taken again is left as it is.
void returnSetAsideBackups(const std::filesystem::path& folder);

// The number of rows of `kind` in the backup file, after the checks of a restore.
Result<json> count_backup_rows(ActiveDatabase& active, const std::string& filename,
                               const std::string& kind);

}  // namespace duzov
