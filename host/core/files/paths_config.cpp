#include "files/paths_config.hpp"

#include <set>

#include "base/json.hpp"
#include "base/utf8_text.hpp"
#include "files/atomic_file.hpp"
#include "files/file_access.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// A member value: text, or null for no choice; anything else makes the file damaged.
bool readMember(const json& value, std::optional<std::string>& field) {
  if (value.is_null()) {
    field.reset();
    return true;
  }
  if (!value.is_string()) return false;
  field = value.get<std::string>();
  return true;
}

std::string memberText(const std::optional<std::string>& field) {
  if (!field) return "null";
  return json(*field).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A chosen folder, none when no folder was chosen. The system would cut a path at a NUL
// character and silently work in another folder, so such a choice is refused instead.
std::optional<Result<fs::path>> chosenFolder(const std::optional<std::string>& field) {
  if (!field || field->empty()) return std::nullopt;
  if (field->find('\0') != std::string::npos) {
    return Result<fs::path>(
        Error{"The chosen folder path contains a NUL character; choose the folder again"});
  }
  return Result<fs::path>(pathFromText(*field));
}

}  // namespace

std::optional<fs::path> pathsFile(const HostContext& context) {
  return settingsFile(context, kPathsFileName);
}

std::optional<PathsConfig> parsePathsConfig(std::string_view text) {
  // The JSON library keeps the last of two equal keys silently; a file that names one of
  // our two members twice is ambiguous, so we treat it as damaged. Other members, and
  // anything nested in them, are ignored, repeated keys included.
  bool duplicateMember = false;
  std::set<std::string> membersSeen;
  const json::parser_callback_t watchKeys = [&](int depth, json::parse_event_t event,
                                                json& parsed) {
    if (event == json::parse_event_t::key && depth == 1) {
      const std::string key = parsed.get<std::string>();
      if ((key == "db_dir" || key == "backup_dir") && !membersSeen.insert(key).second) {
        duplicateMember = true;
      }
    }
    return true;
  };
  const json document = json::parse(text, watchKeys, /*allow_exceptions=*/false);
  if (document.is_discarded() || duplicateMember) return std::nullopt;

  PathsConfig config;
  if (document.is_object()) {
    if (const auto db = document.find("db_dir"); db != document.end()) {
      if (!readMember(*db, config.db_dir)) return std::nullopt;
    }
    if (const auto backup = document.find("backup_dir"); backup != document.end()) {
      if (!readMember(*backup, config.backup_dir)) return std::nullopt;
    }
    return config;
  }
  if (document.is_array() && document.size() == 2) {
    if (!readMember(document[0], config.db_dir) || !readMember(document[1], config.backup_dir)) {
      return std::nullopt;
    }
    return config;
  }
  return std::nullopt;
}

std::string serialisePathsConfig(const PathsConfig& config) {
  return "{\n  \"db_dir\": " + memberText(config.db_dir) +
         ",\n  \"backup_dir\": " + memberText(config.backup_dir) + "\n}";
}

PathsConfig pathsConfigFromTexts(const std::string& dbDir, const std::string& backupDir) {
  const auto field = [](const std::string& text) -> std::optional<std::string> {
    if (text.empty()) return std::nullopt;
    return text;
  };
  return PathsConfig{field(dbDir), field(backupDir)};
}

PathsConfig readPathsConfig(const HostContext& context) {
  const std::optional<fs::path> file = pathsFile(context);
  if (!file) return {};
  Result<std::optional<std::string>> text = readTextFileIfExists(*file);
  if (!text || !text.value()) return {};
  return parsePathsConfig(*text.value()).value_or(PathsConfig{});
}

Status writePathsConfig(const HostContext& context, const PathsConfig& config) {
  const Result<fs::path> file = settingsFileToWrite(context, kPathsFileName);
  if (!file) return Error{file.error()};
  return writeFileAtomically(file.value(), serialisePathsConfig(config));
}

Result<fs::path> defaultDataDir(const HostContext& context) {
  return dataPlacement(context).dataDir;
}

Result<fs::path> resolveDbDir(const HostContext& context) {
  return resolveDbDirOf(context, readPathsConfig(context));
}

Result<fs::path> resolveDbDirOf(const HostContext& context, const PathsConfig& config) {
  if (auto chosen = chosenFolder(config.db_dir)) return std::move(*chosen);
  return defaultDataDir(context);
}

Result<fs::path> resolveBackupDir(const HostContext& context) {
  if (auto chosen = chosenFolder(readPathsConfig(context).backup_dir)) {
    return std::move(*chosen);
  }
  Result<fs::path> data = defaultDataDir(context);
  if (!data) return data;
  return data.value() / kBackupFolderName;
}

}  // namespace duzov
