/*
 * Checks where the program places its data and settings folders, both through the pure placeData
 * and userSettingsDir helpers and through a host whose executable folder is read-only. The
 * table-driven test builds a host context from a fake executable and a fake environment, and
 * compares the resolved folders case by case. The InstalledTest fixture then runs host calls and
 * checks that paths, printer choices, the device identifier and records land in the user's
 * folders, not beside the executable.
 */
#include "files/data_placement.hpp"

#include <gtest/gtest.h>

#include <map>

#include "files/device_id.hpp"
#include "linux_system.hpp"
#include "printing/printer_choice.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

using linux_system::XdgKnownFolders;

// Returns a lookup that reads only the given map, so a variable missing from the map is unset
// rather than read from the real environment.
linux_system::EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// Reduces a result to an optional path, so an error compares equal to std::nullopt in the case
// table.
std::optional<fs::path> folderOf(const Result<fs::path>& result) {
  if (!result) return std::nullopt;
  return result.value();
}

struct PlacementCase {
  const char* label;
  bool writable;
  std::map<std::string, std::string> environment;
  std::optional<fs::path> dataDir;
  std::optional<fs::path> settingsDir;
};

// The decision as the program makes it: the executable's folder and its writability, then the
// user's folders as Linux names them from the environment (a relative XDG folder is ignored, as
// the XDG base directory rules require).
TEST(DataPlacement, BesideAWritableExecutableElseInTheUsersXdgFolders) {
  const std::string home = "/home/u";
  // A writable executable folder wins regardless of HOME or XDG values. When it is read-only, an
  // absolute XDG value is used and a relative or empty one falls back to HOME. Data and config are
  // resolved separately: with only XDG_DATA_HOME set and no HOME, data resolves but settings do
  // not. A relative HOME such as "u" resolves neither.
  const PlacementCase cases[] = {
      {"writable", true, {{"HOME", home}}, "/opt/zd/data", "/opt/zd"},
      {"writable_ignores_xdg",
       true,
       {{"HOME", home}, {"XDG_DATA_HOME", "/xd"}, {"XDG_CONFIG_HOME", "/xc"}},
       "/opt/zd/data",
       "/opt/zd"},
      {"writable_without_home", true, {}, "/opt/zd/data", "/opt/zd"},
      {"read_only_xdg_unset",
       false,
       {{"HOME", home}},
       "/home/u/.local/share/zuvo-duzov",
       "/home/u/.config/zuvo-duzov"},
      {"read_only_xdg_set",
       false,
       {{"HOME", home}, {"XDG_DATA_HOME", "/xd"}, {"XDG_CONFIG_HOME", "/xc"}},
       "/xd/zuvo-duzov",
       "/xc/zuvo-duzov"},
      {"read_only_xdg_relative",
       false,
       {{"HOME", home}, {"XDG_DATA_HOME", "xd"}, {"XDG_CONFIG_HOME", "./xc"}},
       "/home/u/.local/share/zuvo-duzov",
       "/home/u/.config/zuvo-duzov"},
      {"read_only_xdg_empty",
       false,
       {{"HOME", home}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
       "/home/u/.local/share/zuvo-duzov",
       "/home/u/.config/zuvo-duzov"},
      {"read_only_data_home_only",
       false,
       {{"HOME", home}, {"XDG_DATA_HOME", "/xd"}},
       "/xd/zuvo-duzov",
       "/home/u/.config/zuvo-duzov"},
      {"read_only_xdg_without_home",
       false,
       {{"XDG_DATA_HOME", "/xd"}, {"XDG_CONFIG_HOME", "/xc"}},
       "/xd/zuvo-duzov",
       "/xc/zuvo-duzov"},
      {"read_only_only_data_home_known",
       false,
       {{"XDG_DATA_HOME", "/xd"}},
       "/xd/zuvo-duzov",
       std::nullopt},
      {"read_only_relative_home", false, {{"HOME", "u"}}, std::nullopt, std::nullopt},
      {"read_only_nothing_known", false, {}, std::nullopt, std::nullopt},
  };
  // Each case builds its own context, so nothing carries from one case to the next; the label
  // identifies the failing case.
  for (const PlacementCase& c : cases) {
    FakeExecutable executable;
    executable.path = "/opt/zd/zuvo-duzov";
    executable.writable = c.writable;
    const XdgKnownFolders knownFolders(fakeEnvironment(c.environment));
    FakeMachineId machineId;
    FakeDialogs dialogs;
    const HostContext context{executable, knownFolders, machineId, dialogs};

    const DataPlacement placement = dataPlacement(context);
    EXPECT_EQ(folderOf(placement.dataDir), c.dataDir) << c.label;
    EXPECT_EQ(folderOf(placement.settingsDir), c.settingsDir) << c.label;
    EXPECT_EQ(placement.besideExecutable, c.writable) << c.label;
  }
}

TEST(DataPlacement, WithoutTheExecutablesFolderTheDataStaysWhereOlderVersionsKeptIt) {
  // With no executable folder, the data still goes under the last field's folder, even though the
  // writable flag is true. The settings folder is an error, and besideExecutable is false.
  const DataPlacement placement = placeData({std::nullopt, true, "/home/u/.local/share", "/cfg"});
  ASSERT_TRUE(placement.dataDir.ok());
  EXPECT_EQ(placement.dataDir.value(), fs::path("/cfg/com.zuvo.duzov"));
  ASSERT_FALSE(placement.settingsDir.ok());
  EXPECT_EQ(placement.settingsDir.error(), kCannotResolveExecutablePath);
  EXPECT_FALSE(placement.besideExecutable);
}

TEST(DataPlacement, AnUnknownUserFolderIsAnErrorThatSaysWhatToDo) {
  const DataPlacement placement = placeData({"/usr/bin", false, std::nullopt, std::nullopt});
  ASSERT_FALSE(placement.dataDir.ok());
  ASSERT_FALSE(placement.settingsDir.ok());
  // Both errors must name the executable's folder and give the read-only and HOME advice; each
  // also names its own XDG variable.
  for (const std::string& error : {placement.dataDir.error(), placement.settingsDir.error()}) {
    EXPECT_NE(error.find("/usr/bin"), std::string::npos) << error;
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_NE(error.find("set HOME"), std::string::npos) << error;
  }
  EXPECT_NE(placement.dataDir.error().find("XDG_DATA_HOME"), std::string::npos);
  EXPECT_NE(placement.settingsDir.error().find("XDG_CONFIG_HOME"), std::string::npos);
}

TEST(DataPlacement, TheUsersSettingsFolderIsTheInstalledCopysForAPortableCopyToo) {
  FakeKnownFolders folders;
  folders.roaming = "/home/u/.config";
  // The settings folder comes from the roaming folder alone, and it is the same one an installed
  // placement picks; with no roaming folder there is none.
  ASSERT_EQ(userSettingsDir(folders), fs::path("/home/u/.config/zuvo-duzov"));
  const DataPlacement installed =
      placeData({"/usr/bin", false, "/home/u/.local/share", folders.roaming});
  ASSERT_TRUE(installed.settingsDir.ok());
  EXPECT_EQ(installed.settingsDir.value(), userSettingsDir(folders));
  folders.roaming.reset();
  EXPECT_EQ(userSettingsDir(folders), std::nullopt);
}

// An installed copy: the executable's folder may not be written to.
class InstalledTest : public HostTest {
 protected:
  // The flag is set before restartRecords, so the host reopens using the installed placement.
  InstalledTest() {
    executable.writable = false;
    restartRecords();
  }
  // The folders the installed placement is expected to use inside the test root.
  fs::path userData() const { return root.path() / "local" / "zuvo-duzov"; }
  fs::path userSettings() const { return root.path() / "roaming" / "zuvo-duzov"; }
};

TEST_F(InstalledTest, TheFirstRunOffersTheUsersDataFolder) {
  // Before any choice is accepted, the offered paths are the user's data folder and its backups
  // subfolder.
  EXPECT_EQ(call("paths_configured").value(), json(false));
  EXPECT_EQ(
      call("get_data_paths").value(),
      (json{{"db_dir", userData().string()}, {"backup_dir", (userData() / "backups").string()}}));
}

TEST_F(InstalledTest, SettingsGoToTheUsersConfigurationFolderMadeOnFirstWrite) {
  ASSERT_FALSE(fs::exists(userSettings()));
  ASSERT_EQ(call("accept_default_paths").value(), json(nullptr));
  // Accepting the defaults creates the user's settings folder and writes paths.json there; printer
  // choices then go to the same folder.
  EXPECT_TRUE(fs::is_regular_file(userSettings() / "paths.json"));
  EXPECT_EQ(call("paths_configured").value(), json(true));

  PrinterChoices choices;
  choices.ticket = PrinterChoice{"receipt", {}, rollPaper(PrintKind::ticket)};
  ASSERT_TRUE(writePrinterChoices(context, choices).ok());
  EXPECT_TRUE(fs::is_regular_file(userSettings() / "printers.json"));
  EXPECT_EQ(readPrinterChoices(context), choices);

  // Nothing is written beside the executable: neither the paths file nor printers.json.
  EXPECT_FALSE(fs::exists(pathsFile()));
  EXPECT_FALSE(fs::exists(appDir() / "printers.json"));
}

TEST_F(InstalledTest, TheRecordsAndTheIdentifierLiveInTheUsersDataFolder) {
  machineId.identifier = "guid";
  ASSERT_TRUE(call("get_machine_id").ok());
  // The device identifier file and the records database are both created in the user's data
  // folder; the folder beside the executable is never made.
  EXPECT_EQ(readBytes(userData() / ".device-id"), "guid");
  ASSERT_TRUE(write(json::array({putOp("ticket", "t1", "2025-03-14", "sealed")})).ok());
  EXPECT_TRUE(fs::is_regular_file(userData() / "morvane-records.db"));
  EXPECT_FALSE(fs::exists(dataDir()));
}

TEST_F(InstalledTest, ASettingsFolderThatCannotBeMadeIsNamed) {
  // A file placed where the roaming folder should be stops the settings folder from being made;
  // the error names the folder, and the paths stay unconfigured.
  writeBytes(root.path() / "roaming", "a file where the folder should be");
  const Result<json> refused = call("accept_default_paths");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find(userSettings().string()), std::string::npos) << refused.error();
  EXPECT_EQ(call("paths_configured").value(), json(false));
}

}  // namespace
}  // namespace duzov::testing
