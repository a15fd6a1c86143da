/*
 * Answers the host's questions about the system on Linux: the executable's path and whether its
 * folder may be written, the user's XDG folders, and the machine identifier read from a file.
 * XdgKnownFolders reads variables through the lookup it is given, so each folder depends only on
 * that environment. documents builds on home and roamingAppData. It uses XDG_DOCUMENTS_DIR from
 * user-dirs.dirs when that names a usable folder, else it falls back to home/Documents.
 */
#include "linux_system.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "files/file_access.hpp"

namespace duzov::linux_system {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absoluteFolder(const std::optional<std::string>& value) {
  // Unset, empty and relative values all count as absent, so the callers fall back to their
  // home-based defaults.
  if (!value || value->empty()) return std::nullopt;
  fs::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

// The shell-quoted value of a user-dirs.dirs line: "..." with backslash escapes.
std::optional<std::string> unquote(std::string_view value) {
  // Only a value opening with a double quote is accepted; `"$HOME/Docs"` yields `$HOME/Docs`.
  if (value.size() < 2 || value.front() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') return text;
    // A backslash takes the next character as it is, so `\"` adds a quote instead of ending the
    // value.
    if (c == '\\' && i + 1 < value.size()) {
      text += value[++i];
    } else {
      text += c;
    }
  }
  // A missing closing quote rejects the whole value.
  return std::nullopt;
}

std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

ProcSelfExecutable::ProcSelfExecutable(fs::path injectedPath)
    : injectedPath_(std::move(injectedPath)) {}

std::optional<fs::path> ProcSelfExecutable::executablePath() const {
  // A path given at construction, when held, is returned without reading /proc/self/exe.
  if (injectedPath_) return injectedPath_;
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

bool ProcSelfExecutable::folderWritable() const {
  const std::optional<fs::path> path = executablePath();
  if (!path || !path->has_parent_path()) return false;
  const fs::path folder = path->parent_path();
  // Folders under /usr count as not writable whatever their permissions are.
  if (underUsr(folder)) return false;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  // access checks with the real user ID, and a missing or non-folder path has already returned
  // false.
  return ::access(folder.c_str(), W_OK) == 0;
}

bool underUsr(const fs::path& folder) {
  // Normalising first makes "/opt/../usr/bin" count; "/usr2" and the relative "usr/bin" do not.
  const fs::path normal = folder.lexically_normal();
  auto part = normal.begin();
  if (part == normal.end() || *part != "/") return false;
  ++part;
  return part != normal.end() && *part == "usr";
}

std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

XdgKnownFolders::XdgKnownFolders(EnvironmentLookup environment)
    : environment_(std::move(environment)) {}

std::optional<fs::path> XdgKnownFolders::home() const {
  return absoluteFolder(environment_("HOME"));
}

std::optional<fs::path> XdgKnownFolders::roamingAppData() const {
  // An absolute XDG_CONFIG_HOME wins; otherwise HOME/.config, or nothing when HOME is unusable.
  if (auto configHome = absoluteFolder(environment_("XDG_CONFIG_HOME"))) return configHome;
  if (auto homeFolder = home()) return *homeFolder / ".config";
  return std::nullopt;
}

std::optional<fs::path> XdgKnownFolders::localAppData() const {
  if (auto dataHome = absoluteFolder(environment_("XDG_DATA_HOME"))) return dataHome;
  if (auto homeFolder = home()) return *homeFolder / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> XdgKnownFolders::documents() const {
  const std::optional<fs::path> homeFolder = home();
  if (!homeFolder) return std::nullopt;
  if (const auto config = roamingAppData()) {
    // A missing file reads as an empty optional, and a read error fails the Result; both fall
    // through to the default.
    Result<std::optional<std::string>> text = readTextFileIfExists(*config / "user-dirs.dirs");
    if (text && text.value()) {
      if (auto documents = documentsFromUserDirs(*text.value(), *homeFolder)) return documents;
    }
  }
  return *homeFolder / "Documents";
}

std::optional<fs::path> documentsFromUserDirs(std::string_view userDirsText, const fs::path& home) {
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
  std::optional<fs::path> found;
  std::size_t start = 0;
  while (start <= userDirsText.size()) {
    std::size_t end = userDirsText.find('\n', start);
    if (end == std::string_view::npos) end = userDirsText.size();
    const std::string_view line = trimBlanks(userDirsText.substr(start, end - start));
    start = end + 1;
    // A matching prefix alone is not enough; a key such as XDG_DOCUMENTS_DIRX then fails the '='
    // check below.
    if (line.empty() || line.front() == '#' || line.substr(0, kKey.size()) != kKey) continue;
    const std::string_view rest = trimBlanks(line.substr(kKey.size()));
    if (rest.empty() || rest.front() != '=') continue;
    const std::optional<std::string> value = unquote(trimBlanks(rest.substr(1)));
    if (!value) continue;
    // Like a shell, the last assignment wins.
    constexpr std::string_view kHome = "$HOME";
    // "$HOME" or "$HOME/" gives home itself and "$HOME/Work" gives home/Work, while "$HOMEx" sets
    // nothing.
    if (value->compare(0, kHome.size(), kHome) == 0) {
      const std::string relative = value->substr(kHome.size());
      if (relative.empty() || relative == "/") {
        found = home;
      } else if (relative.front() == '/') {
        found = home / relative.substr(1);
      }
    } else if (!value->empty() && value->front() == '/') {
      // Values that are neither $HOME-based nor absolute are ignored, and any earlier match is
      // kept.
      found = fs::path(*value);
    }
  }
  return found;
}

MachineIdFile::MachineIdFile(fs::path file) : file_(std::move(file)) {}

std::optional<std::string> MachineIdFile::machineIdentifier() {
  // The file's bytes are returned unchanged, including any trailing newline.
  Result<std::string> content = readFileBytes(file_);
  if (!content) return std::nullopt;
  return std::move(content).value();
}

}  // namespace duzov::linux_system
