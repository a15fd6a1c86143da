#pragma once

// A whole, consistent copy of an open SQLite database in a new file.

#include <filesystem>

#include "result.hpp"
#include "sqlite_handle.hpp"

namespace duzov {

// Copies the database of `source` to `target` with SQLite's online backup, from one snapshot:
// a writer on another connection goes on meanwhile, and an open read transaction of `source`
// is the snapshot copied. The copy goes to "<target>.part" first and is renamed over `target`
// once complete and on the disk, so no half copy ever carries the target's name. The copy
// keeps its journal inside the file (no write-ahead log beside it), so it can be moved and
// read alone. The target's folder must exist.
Status copyDatabase(SqliteConnection& source, const std::filesystem::path& target);

}  // namespace duzov
