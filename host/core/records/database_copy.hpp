#pragma once

// A whole, consistent copy of an open SQLite database in a new file.

#include <filesystem>
#include <string_view>

#include "base/result.hpp"
#include "records/sqlite_handle.hpp"

namespace duzov {

// Copies the database of `source` to `target` with SQLite's online backup, from one snapshot:
// a writer on another connection goes on meanwhile, and an open read transaction of `source`
// is the snapshot copied. The copy goes to "<target>.part" first and is renamed over `target`
// once complete and on the disk, so no half copy ever carries the target's name. The copy
// keeps its journal inside the file (no write-ahead log beside it), so it can be moved and
// read alone. The target's folder must exist.
Status copyDatabase(SqliteConnection& source, const std::filesystem::path& target);

// Puts a copy of `source` in place of the database file `target`, which is never deleted: the
// copy is made beside it first ("<target>.incoming"), then the file and its SQLite companions
// (-wal, -shm, -journal) are renamed aside to "<asideStem><milliseconds>.db" (and that name's
// companions) in the same folder, and the copy is renamed into its place. A failed copy changes
// nothing; after a failed rename, what was already moved stays under the aside name, where no
// record is lost. Nothing may hold the target open meanwhile.
Status replaceWithCopy(SqliteConnection& source, const std::filesystem::path& target,
                       std::string_view asideStem);

}  // namespace duzov
