/*
 * Tests the Linux lookups the host is built on. These are ProcSelfExecutable (the program's path
 * and whether its folder may be written), underUsr, XdgKnownFolders (local, roaming and documents
 * folders from environment variables and user-dirs.dirs), documentsFromUserDirs (which parses that
 * file's text) and MachineIdFile. Environment reads go through fakeEnvironment, so no test touches
 * the process's real variables. Files that a case needs are built in a TemporaryFolder. Most tests
 * are tables of cases run in a loop, with each failure labelled by its case.
 */
#include "linux_system.hpp"

#include <gtest/gtest.h>

#include <map>

#include "test_host.hpp"

namespace duzov::linux_system {
namespace {

namespace fs = std::filesystem;
using duzov::testing::TemporaryFolder;
using duzov::testing::writeBytes;

EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> variables) {
  // The map is moved into the lambda, so the lookup owns its copy and outlives the argument. A
  // missing name answers nullopt, while a name mapped to "" answers an empty text, which lets
  // tests tell unset from empty.
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST(ProcSelfExecutable, AnswersTheInjectedPathOrTheRunningProgram) {
  // Given a path, the object reports it unchanged.
  EXPECT_EQ(ProcSelfExecutable("/opt/duzov/zuvo-duzov").executablePath(),
            fs::path("/opt/duzov/zuvo-duzov"));
  // With no path given, the real lookup runs and must find this test program's own file, as an
  // absolute path.
  const std::optional<fs::path> running = ProcSelfExecutable().executablePath();
  ASSERT_TRUE(running.has_value());
  EXPECT_EQ(running->filename(), "duzov_core_tests");
  EXPECT_TRUE(running->is_absolute());
}

struct WritableCase {
  const char* label;
  fs::path executable;
  // When true, executable is relative and is joined under the temporary root; otherwise it is used
  // as written.
  bool belowTestFolder;
  bool writable;
};

TEST(ProcSelfExecutable, TheFolderIsWritableUnlessMissingOrUnderUsr) {
  TemporaryFolder root;
  fs::create_directories(root.path() / "app");
  writeBytes(root.path() / "a-file", "");
  // Only an existing folder counts as writable. A missing folder, a regular file in the folder's
  // place, anything below /usr (even when reached through "/opt/.."), and a bare name with no
  // folder part all answer false.
  const WritableCase cases[] = {
      {"own_folder", "app/zuvo-duzov", true, true},
      {"missing_folder", "gone/zuvo-duzov", true, false},
      {"a_file_for_folder", "a-file/zuvo-duzov", true, false},
      {"usr_bin", "/usr/bin/zuvo-duzov", false, false},
      {"usr_local_bin", "/usr/local/bin/zuvo-duzov", false, false},
      {"usr_by_dot_dot", "/opt/../usr/bin/zuvo-duzov", false, false},
      {"no_folder", "zuvo-duzov", false, false},
  };
  for (const WritableCase& c : cases) {
    const fs::path path = c.belowTestFolder ? root.path() / c.executable : c.executable;
    EXPECT_EQ(ProcSelfExecutable(path).folderWritable(), c.writable) << c.label;
  }
}

struct UsrCase {
  const char* folder;
  bool underUsr;
};

TEST(UnderUsr, IsTheUsrFolderAndBelowByTheText) {
  // Decided on the text alone: the first component must be exactly usr, so "/usrlocal" and
  // "/tmp/usr" fail. Doubled and trailing separators are ignored, ".." is resolved lexically, and
  // a relative path never counts.
  const UsrCase cases[] = {
      {"/usr", true},       {"/usr/bin", true},   {"/usr/local/bin", true},
      {"//usr/bin/", true}, {"/usrlocal", false}, {"/opt/usr/bin", false},
      {"usr/bin", false},   {"/", false},         {"/home/u/../../usr/games", true},
      {"/tmp/usr", false},
  };
  for (const UsrCase& c : cases) {
    EXPECT_EQ(underUsr(c.folder), c.underUsr) << c.folder;
  }
}

struct LocalCase {
  const char* label;
  std::map<std::string, std::string> environment;
  // nullopt when no folder can be worked out.
  std::optional<fs::path> local;
};

TEST(XdgKnownFolders, LocalDataIsDataHomeOrDotLocalShare) {
  // XDG_DATA_HOME is used only when it is set, non-empty and absolute, even with HOME missing.
  // Otherwise the answer is HOME plus .local/share, and HOME must itself be absolute or there is
  // no answer.
  const LocalCase cases[] = {
      {"data_home_set", {{"XDG_DATA_HOME", "/xd"}, {"HOME", "/home/u"}}, "/xd"},
      {"data_home_unset", {{"HOME", "/home/u"}}, "/home/u/.local/share"},
      {"data_home_empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share"},
      {"data_home_relative",
       {{"XDG_DATA_HOME", "xd"}, {"HOME", "/home/u"}},
       "/home/u/.local/share"},
      {"data_home_without_home", {{"XDG_DATA_HOME", "/xd"}}, "/xd"},
      {"no_home", {}, std::nullopt},
      {"relative_home", {{"HOME", "home"}}, std::nullopt},
  };
  for (const LocalCase& c : cases) {
    EXPECT_EQ(XdgKnownFolders(fakeEnvironment(c.environment)).localAppData(), c.local) << c.label;
  }
}

struct RoamingCase {
  const char* label;
  std::map<std::string, std::string> environment;
  std::optional<fs::path> roaming;
};

TEST(XdgKnownFolders, RoamingDataIsConfigHomeOrDotConfig) {
  // The same rules apply as for local data, with XDG_CONFIG_HOME and .config; no case here sets
  // XDG_CONFIG_HOME without HOME.
  const RoamingCase cases[] = {
      {"config_home_set", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg"},
      {"config_home_unset", {{"HOME", "/home/u"}}, "/home/u/.config"},
      {"config_home_empty", {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config"},
      {"config_home_relative",
       {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}},
       "/home/u/.config"},
      {"no_home", {}, std::nullopt},
      {"relative_home", {{"HOME", "home"}}, std::nullopt},
  };
  for (const RoamingCase& c : cases) {
    EXPECT_EQ(XdgKnownFolders(fakeEnvironment(c.environment)).roamingAppData(), c.roaming)
        << c.label;
  }
}

struct UserDirsCase {
  const char* label;
  std::string text;
  std::optional<fs::path> documents;
};

TEST(UserDirs, ReadsTheDocumentsEntry) {
  // Comment lines are skipped and the key must match exactly. The value must be in double quotes
  // and either absolute or start with $HOME, which is replaced by the given home; "$HOME/" gives
  // home itself. Escaped quotes are unescaped, the last entry wins, and a CRLF ending is
  // tolerated.
  const UserDirsCase cases[] = {
      {"home_relative",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/home/u/Dokumente"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs"},
      {"escaped_quote", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"", "/home/u/My \"Docs\""},
      {"home_itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"", "/home/u"},
      {"last_wins", "XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/b"},
      {"commented_out", "# XDG_DOCUMENTS_DIR=\"/a\"\n", std::nullopt},
      {"unquoted", "XDG_DOCUMENTS_DIR=/a\n", std::nullopt},
      {"relative", "XDG_DOCUMENTS_DIR=\"docs\"\n", std::nullopt},
      {"other_key_with_prefix", "XDG_DOCUMENTS_DIRS=\"/a\"\n", std::nullopt},
      {"crlf", "XDG_DOCUMENTS_DIR=\"/a\"\r\n", "/a"},
  };
  for (const UserDirsCase& c : cases) {
    EXPECT_EQ(documentsFromUserDirs(c.text, "/home/u"), c.documents) << c.label;
  }
}

TEST(XdgKnownFolders, DocumentsComeFromUserDirsElseHomeDocuments) {
  TemporaryFolder root;
  const fs::path home = root.path() / "home";
  const fs::path config = root.path() / "config";
  fs::create_directories(config);
  const XdgKnownFolders folders(
      fakeEnvironment({{"HOME", home.string()}, {"XDG_CONFIG_HOME", config.string()}}));

  // The same object answers differently as user-dirs.dirs changes: first the default Documents,
  // then the file's entry, then the default again when the file has no documents entry. So the
  // file is read on each call, not at construction.
  EXPECT_EQ(folders.documents(), home / "Documents");
  writeBytes(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
  EXPECT_EQ(folders.documents(), home / "Papiers");
  writeBytes(config / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
  EXPECT_EQ(folders.documents(), home / "Documents");

  // Without HOME, no documents folder can be formed.
  EXPECT_EQ(XdgKnownFolders(fakeEnvironment({})).documents(), std::nullopt);
}

TEST(MachineIdFile, AnswersTheFileContentOrNone) {
  TemporaryFolder root;
  const fs::path file = root.path() / "machine-id";
  // A missing file answers nullopt; otherwise the content comes back byte for byte, trailing
  // newline included.
  EXPECT_EQ(MachineIdFile(file).machineIdentifier(), std::nullopt);
  writeBytes(file, "0123456789abcdef0123456789abcdef\n");
  EXPECT_EQ(MachineIdFile(file).machineIdentifier(), "0123456789abcdef0123456789abcdef\n");
}

}  // namespace
}  // namespace duzov::linux_system
