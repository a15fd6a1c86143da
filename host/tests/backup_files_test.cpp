/*
 * Tests the backup file rules and the backup commands sent through the HostTest fixture. A
 * parameterized table drives validateBackupFilename with accepted and refused names, and
 * sortBackupNames is checked for its filter and its order. The HostTest cases then lay out files
 * with writeBytes, send list, save, load and delete commands, and compare the replies with the
 * system error texts the host passes through, such as "File exists (os error 17)", and with its
 * own refusals.
 */
#include "backups/backup_files.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

struct NameCase {
  const char* label;
  std::string name;
  bool accepted;
};

// gtest prints only the label on failure, not the name, which may hold a NUL or bytes that are not
// valid UTF-8.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class BackupNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupNameRule, AcceptsOnlySafeBakNames) {
  const NameCase& c = GetParam();
  const Status verdict = validateBackupFilename(c.name);
  EXPECT_EQ(verdict.ok(), c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(verdict.error(), "invalid backup filename");
  }
}

// The table pins the rule down by example: a name must end in lower-case ".bak" and may not hold a
// slash, backslash, NUL or "..", nor a colon as its second character, counted in characters rather
// than bytes, so a colon after a two- or four-byte first character is refused while "ab:x.bak"
// passes; length is counted in bytes, so 124 letters plus ".bak" (128) pass and 125 (129) are
// refused, and a bare ".bak" passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupNameRule,
    ::testing::Values(
        NameCase{"pages_name", "backup_1718000000000.bak", true}, NameCase{"short", "x.bak", true},
        NameCase{"bare_suffix", ".bak", true}, NameCase{"spaces", "my backup.bak", true},
        NameCase{"non_ascii", "caf\xC3\xA9.bak", true},
        NameCase{"longest", std::string(124, 'a') + ".bak", true}, NameCase{"empty", "", false},
        NameCase{"upper_case", "backup.BAK", false},
        NameCase{"other_suffix", "backup.bak.txt", false}, NameCase{"no_suffix", "backup", false},
        NameCase{"forward_slash", "a/b.bak", false}, NameCase{"backslash", "a\\b.bak", false},
        NameCase{"nul", std::string("a\0b.bak", 7), false}, NameCase{"two_dots", "a..b.bak", false},
        NameCase{"parent", "../x.bak", false}, NameCase{"drive", "C:x.bak", false},
        NameCase{"colon_after_two_byte_character", "\xC3\xA9:x.bak", false},
        NameCase{"colon_after_four_byte_character", "\xF0\x9F\x98\x80:x.bak", false},
        NameCase{"colon_third", "ab:x.bak", true},
        NameCase{"colon_after_two_characters", "\xC3\xA9x:.bak", true},
        NameCase{"too_long", std::string(125, 'a') + ".bak", false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

TEST(BackupListOrder, GreatestBytesFirstAndOnlyBakNames) {
  const std::vector<std::string> sorted =
      sortBackupNames({"backup_1718000000000.bak", "notes.txt", "backup_999999999999.bak",
                       "old.bak", "backup_1718000000123.bak", "bak", "x.BAK", "\xC3\xA9.bak"});
  EXPECT_EQ(sorted,
            (std::vector<std::string>{"\xC3\xA9.bak", "old.bak", "backup_999999999999.bak",
                                      "backup_1718000000123.bak", "backup_1718000000000.bak"}));
}

TEST(BackupListOrder, ALongerNameAfterACommonPrefixComesFirst) {
  // At a common prefix the longer name is the greater in byte order, so it comes first.
  EXPECT_EQ(sortBackupNames({"a.bak", "a.bak.bak"}),
            (std::vector<std::string>{"a.bak.bak", "a.bak"}));
}

TEST_F(HostTest, ListingAnswersTheBakNamesNewestFirst) {
  const fs::path backups = dataDir() / "backups";
  // A folder with a .bak name is listed too; only the name is tested, not the kind of entry.
  fs::create_directories(backups / "folder.bak");
  for (const char* name : {"backup_1718000000000.bak", "backup_1718000000123.bak", "notes.txt",
                           "old.bak", "name\xFF.bak"}) {
    writeBytes(backups / name, "x");
  }
  // The 0xFF byte in a file name comes back as U+FFFD in the listed text.
  EXPECT_EQ(call("list_backup_files").value(),
            (json{"old.bak", "name\xEF\xBF\xBD.bak", "folder.bak", "backup_1718000000123.bak",
                  "backup_1718000000000.bak"}));
}

TEST_F(HostTest, ListingOfAMissingFolderIsEmpty) {
  // A backup folder that does not exist yet lists as empty rather than failing.
  EXPECT_EQ(call("list_backup_files").value(), json::array());
}

TEST_F(HostTest, ListingOfAFileInPlaceOfTheFolderFails) {
  fs::create_directories(dataDir());
  writeBytes(dataDir() / "backups", "");
  EXPECT_EQ(errorOf("list_backup_files"), "Not a directory (os error 20)");
}

TEST_F(HostTest, SavingWhereAFileStandsInPlaceOfTheFolderGivesTheSystemText) {
  struct Case {
    const char* command;
    json args;
    fs::path folder;
  };
  const Case cases[] = {
      {"save_db", {{"data", "x"}}, dataDir()},
      {"save_backup_file", {{"filename", "b.bak"}, {"data", "x"}}, dataDir() / "backups"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dataDir());
    // Only the parent is made, so the last component of the folder path is the file below.
    fs::create_directories(c.folder.parent_path());
    writeBytes(c.folder, "");
    EXPECT_EQ(errorOf(c.command, c.args), "File exists (os error 17)") << c.command;
    // The file standing in the way is left as it was, still empty.
    EXPECT_EQ(readBytes(c.folder), "") << c.command;
  }
}

TEST_F(HostTest, SaveLoadAndDeleteABackup) {
  const fs::path chosen = root.path() / "usb" / "backups";
  // An empty dbDir changes only the backup folder, which the save makes on first use.
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", ""}, {"backupDir", chosen.string()}}).ok());
  ASSERT_EQ(call("save_backup_file", {{"filename", "b.bak"}, {"data", "snapshot"}}).value(),
            json(nullptr));
  EXPECT_EQ(readBytes(chosen / "b.bak"), "snapshot");
  EXPECT_EQ(call("list_backup_files").value(), json{"b.bak"});
  EXPECT_EQ(call("load_backup_file", {{"filename", "b.bak"}}).value(), json("snapshot"));

  ASSERT_EQ(call("delete_backup_file", {{"filename", "b.bak"}}).value(), json(nullptr));
  EXPECT_FALSE(fs::exists(chosen / "b.bak"));
  // Loading a backup that is not there answers null rather than an error.
  EXPECT_EQ(call("load_backup_file", {{"filename", "b.bak"}}).value(), json(nullptr));
}

TEST_F(HostTest, DeletingAMissingBackupSucceedsButTheUpperCaseNameIsRefused) {
  // Deleting a missing backup succeeds, but the name rule is applied first, so the upper-case
  // suffix is refused.
  EXPECT_EQ(call("delete_backup_file", {{"filename", "gone.bak"}}).value(), json(nullptr));
  const Result<json> refused = call("delete_backup_file", {{"filename", "gone.BAK"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "invalid backup filename");
}

TEST_F(HostTest, DeletingAFolderNamedLikeABackupFailsAndKeepsIt) {
  fs::create_directories(dataDir() / "backups" / "dir.bak");
  // A directory is not removed; the system's EISDIR text is passed through.
  EXPECT_EQ(errorOf("delete_backup_file", {{"filename", "dir.bak"}}),
            "Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_directory(dataDir() / "backups" / "dir.bak"));
}

TEST_F(HostTest, NameRuleAnswersBeforeAnyFolderIsResolved) {
  // With the executable path and roaming folder cleared, resolving any folder would fail, so the
  // name error must come first.
  executable.path.reset();
  knownFolders.roaming.reset();
  for (const char* command : {"save_backup_file", "load_backup_file", "delete_backup_file"}) {
    EXPECT_EQ(errorOf(command, {{"filename", "../escape.bak"}, {"data", "x"}}),
              "invalid backup filename")
        << command;
  }
  // Nothing was written outside the backup folder.
  EXPECT_FALSE(fs::exists(root.path() / "escape.bak"));
}

TEST_F(HostTest, LoadRefusesABackupThatIsNotUtf8) {
  fs::create_directories(dataDir() / "backups");
  // 0x80 alone is a continuation byte with no lead byte, so the file is not valid UTF-8 and the
  // load is refused.
  writeBytes(dataDir() / "backups" / "b.bak", "\x80");
  EXPECT_EQ(errorOf("load_backup_file", {{"filename", "b.bak"}}),
            "stream did not contain valid UTF-8");
}

}  // namespace
}  // namespace duzov::testing
