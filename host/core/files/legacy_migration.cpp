/*
 * Copies the database and device-identifier files from older locations into the current database
 * folder at start-up. migrateLegacyData resolves that folder, then calls copyLegacyFiles for each
 * old place in turn. copyLegacyFiles skips an old place that is the same folder, and it copies
 * only into names not yet taken. Filesystem errors are swallowed through error codes, and anything
 * thrown is reported on stderr.
 */
#include "files/legacy_migration.hpp"

#include <cstdio>
#include <system_error>
#include <vector>

#include "files/database_file.hpp"
#include "files/device_id.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> components(const fs::path& path) {
  std::vector<fs::path> parts;
  bool first = true;
  for (const fs::path& part : path) {
    // A "." after the first component is dropped, so "a/./b" matches "a/b", and the empty part
    // left by a trailing slash is dropped as well.
    const bool innerDot = !first && part == ".";
    if (!part.empty() && !innerDot) parts.push_back(part);
    first = false;
  }
  return parts;
}

void copyIfMissing(const fs::path& from, const fs::path& to) {
  if (!existsAt(from) || existsAt(to)) return;
  std::error_code ignored;
  fs::copy_file(from, to, fs::copy_options::none, ignored);
}

}  // namespace

bool sameFolder(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

void copyLegacyFiles(const fs::path& oldFolder, const fs::path& newFolder) {
  if (sameFolder(oldFolder, newFolder)) return;
  const fs::path oldDatabase = oldFolder / kDatabaseFileName;
  const fs::path newDatabase = newFolder / kDatabaseFileName;
  // The new folder is created only when there is a database to copy into it.
  if (existsAt(oldDatabase) && !existsAt(newDatabase)) {
    std::error_code ignored;
    fs::create_directories(newFolder, ignored);
    copyIfMissing(oldDatabase, newDatabase);
  }
  // The identifier is copied only into a folder that already exists.
  copyIfMissing(oldFolder / kDeviceIdFileName, newFolder / kDeviceIdFileName);
}

void migrateLegacyData(const HostContext& context) {
  try {
    Result<fs::path> database = resolveDbDir(context);
    if (!database) return;
    if (const auto appData = appDataDir(context.knownFolders)) {
      // The application data folder is tried first, so if both old places hold a database, its
      // copy is the one kept and the second is skipped as already present.
      copyLegacyFiles(*appData, database.value());
    }
    if (const auto documents = context.knownFolders.documents()) {
      copyLegacyFiles(*documents / kLegacyDocumentsFolderName, database.value());
    }
  } catch (const std::exception& failure) {
    // A failed copy only leaves the database folder without that file; start-up goes on.
    std::fprintf(stderr, "zuvo-duzov: older data was not copied into the database folder: %s\n",
                 failure.what());
  }
}

}  // namespace duzov
