/*
 * Saves and loads the database text as one whole file in the folder that resolveDbDir picks, so a
 * folder chosen in the paths settings redirects both. Saving creates that folder first and
 * replaces the file atomically. Loading returns null while no file exists yet.
 */
#include "files/database_file.hpp"

#include "files/atomic_file.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"

namespace duzov {

namespace fs = std::filesystem;

Result<json> save_db(const HostContext& context, const std::string& data) {
  Result<fs::path> folder = resolveDbDir(context);
  if (!folder) return Error{folder.error()};
  const Status created = createFolders(folder.value());
  if (!created) return Error{created.error()};
  const Status written = writeFileAtomically(folder.value() / kDatabaseFileName, data);
  if (!written) return Error{written.error()};
  return json(nullptr);
}

Result<json> load_db(const HostContext& context) {
  Result<fs::path> folder = resolveDbDir(context);
  if (!folder) return Error{folder.error()};
  Result<std::optional<std::string>> text =
      readTextFileIfExists(folder.value() / kDatabaseFileName);
  if (!text) return Error{text.error()};
  if (!text.value()) return json(nullptr);
  return json(*text.value());
}

}  // namespace duzov
