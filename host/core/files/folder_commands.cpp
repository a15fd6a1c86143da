/*
 * Bridge commands over the folder choice. The getters resolve the database and backup folders
 * through the paths settings, the setters write that settings file, and each failure returns the
 * resolver's or writer's error text. Folders reach the pages as text through pathToText.
 */
#include "files/folder_commands.hpp"

#include "base/utf8_text.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"

namespace duzov {

namespace fs = std::filesystem;

Result<json> paths_configured(const HostContext& context) {
  const std::optional<fs::path> file = pathsFile(context);
  // Only the file's existence counts: a damaged paths file still reports true, even though its
  // content falls back to the defaults.
  return json(file.has_value() && existsAt(*file));
}

Result<json> get_data_path(const HostContext& context) {
  Result<fs::path> db = resolveDbDir(context);
  if (!db) return Error{db.error()};
  return json(pathToText(db.value()));
}

Result<json> get_data_paths(const HostContext& context) {
  Result<fs::path> db = resolveDbDir(context);
  if (!db) return Error{db.error()};
  Result<fs::path> backup = resolveBackupDir(context);
  if (!backup) return Error{backup.error()};
  return json{{"db_dir", pathToText(db.value())}, {"backup_dir", pathToText(backup.value())}};
}

Result<json> set_data_paths(const HostContext& context, const std::string& dbDir,
                            const std::string& backupDir) {
  // An empty text becomes no choice, so that folder resolves to its default.
  const Status written = writePathsConfig(context, pathsConfigFromTexts(dbDir, backupDir));
  if (!written) return Error{written.error()};
  return json(nullptr);
}

Result<json> accept_default_paths(const HostContext& context) {
  // Writing an empty choice records that the defaults were accepted, which makes paths_configured
  // report true.
  const Status written = writePathsConfig(context, PathsConfig{});
  if (!written) return Error{written.error()};
  return json(nullptr);
}

void pick_folder(const HostContext& context, CommandReply reply) {
  context.dialogs.pickFolder([reply = std::move(reply)](std::optional<fs::path> folder) {
    reply(folder ? json(pathToText(*folder)) : json(nullptr));
  });
}

}  // namespace duzov
