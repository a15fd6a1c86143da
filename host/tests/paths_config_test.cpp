/*
 * Tests how the chosen database and backup folders are stored in the paths file and turned back
 * into folders. readPathsConfig, parsePathsConfig and serialisePathsConfig are checked directly
 * for the file forms accepted and the exact bytes written. The host commands set_data_paths,
 * accept_default_paths, get_data_paths, get_data_path and paths_configured are checked for how a
 * choice, an empty or damaged one, or no file at all becomes folders. Defaults come from the
 * fixture's executable path and known folders, which several tests clear or redirect to reach the
 * fallback and failure cases.
 */
#include "files/paths_config.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

struct ReadCase {
  const char* name;
  std::string fileText;
  // nullopt wherever the member is missing or null, or the whole file is rejected.
  std::optional<std::string> db;
  std::optional<std::string> backup;
};

// Makes gtest print just the case name when a parameter appears in a failure.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class PathsFileForms : public HostTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PathsFileForms, ReadsTheChoiceOrNoneWhenDamaged) {
  const ReadCase& c = GetParam();
  // Whatever the text, the file's mere presence makes paths_configured answer true.
  writeBytes(pathsFile(), c.fileText);
  EXPECT_EQ(readPathsConfig(context), (PathsConfig{c.db, c.backup}));
  // A damaged file still counts as configured.
  EXPECT_EQ(call("paths_configured").value(), json(true));
}

// Shorthand for nullopt in the table below.
const std::optional<std::string> none;

INSTANTIATE_TEST_SUITE_P(
    Cases, PathsFileForms,
    ::testing::Values(
        ReadCase{"written_form", "{\n  \"db_dir\": \"/d/db\",\n  \"backup_dir\": \"/d/bk\"\n}",
                 "/d/db", "/d/bk"},
        ReadCase{"any_order_and_other_members",
                 R"({"backup_dir":"/b","extra":[1,{"x":2}],"db_dir":"/a"})", "/a", "/b"},
        ReadCase{"one_missing", R"({"db_dir":"/a"})", "/a", none},
        ReadCase{"nulls", R"({"db_dir":null,"backup_dir":null})", none, none},
        ReadCase{"empty_object", "{}", none, none},
        ReadCase{"escapes", R"({"db_dir":"C:\\data \"x\"","backup_dir":"\u00e9"})",
                 "C:\\data \"x\"", "\xC3\xA9"},
        ReadCase{"array_of_two", R"(["/a", null])", "/a", none},
        ReadCase{"empty_array", "[]", none, none},
        ReadCase{"array_of_one", R"(["/a"])", none, none},
        ReadCase{"array_of_three", R"([1,2,3])", none, none},
        ReadCase{"array_of_three_texts", R"(["/a","/b","/c"])", none, none},
        ReadCase{"array_with_number", R"(["/a", 1])", none, none},
        ReadCase{"invalid_json", "{\"db_dir\": ", none, none},
        ReadCase{"member_twice", R"({"db_dir":"/a","db_dir":"/b"})", none, none},
        ReadCase{"backup_member_twice_once_null", R"({"backup_dir":null,"backup_dir":"/b"})", none,
                 none},
        ReadCase{"other_member_twice", R"({"x":1,"db_dir":"/a","x":2})", "/a", none},
        ReadCase{"key_twice_inside_other_member",
                 R"({"extra":{"db_dir":"/x","db_dir":"/y"},"db_dir":"/a"})", "/a", none},
        ReadCase{"trailing_text", R"({"db_dir":"/a"} x)", none, none},
        ReadCase{"two_documents", R"({"db_dir":"/a"}{})", none, none},
        ReadCase{"number_value", R"({"db_dir":5,"backup_dir":"/b"})", none, none},
        ReadCase{"object_value", R"({"db_dir":{},"backup_dir":"/b"})", none, none},
        ReadCase{"bare_string", R"("/a")", none, none}, ReadCase{"bare_null", "null", none, none},
        ReadCase{"empty_file", "", none, none},
        ReadCase{"invalid_utf8", "{\"db_dir\":\"/a\xFF\"}", none, none}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(HostTest, WritesPathsFileByteExactly) {
  ASSERT_TRUE(
      call("set_data_paths", {{"dbDir", "/srv/caf\xC3\xA9 \"db\""}, {"backupDir", "D:\\backups"}})
          .ok());
  EXPECT_EQ(readBytes(pathsFile()),
            "{\n  \"db_dir\": \"/srv/caf\xC3\xA9 \\\"db\\\"\",\n"
            "  \"backup_dir\": \"D:\\\\backups\"\n}");
  EXPECT_EQ(readPathsConfig(context), (PathsConfig{"/srv/caf\xC3\xA9 \"db\"", "D:\\backups"}));
}

TEST_F(HostTest, ControlCharactersAreEscapedAndRoundTrip) {
  const PathsConfig config{"/a\tb\x01", std::nullopt};
  const std::string text = serialisePathsConfig(config);
  EXPECT_EQ(text, "{\n  \"db_dir\": \"/a\\tb\\u0001\",\n  \"backup_dir\": null\n}");
  // Parsing the serialised text gives back the same config, control characters included.
  EXPECT_EQ(parsePathsConfig(text), config);
}

TEST_F(HostTest, WithoutPathsFileFoldersAreTheDefaults) {
  // With no file nothing is configured, the backups default to a folder inside the data folder,
  // and get_data_path answers the data folder alone.
  EXPECT_EQ(call("paths_configured").value(), json(false));
  EXPECT_EQ(
      call("get_data_paths").value(),
      (json{{"db_dir", dataDir().string()}, {"backup_dir", (dataDir() / "backups").string()}}));
  EXPECT_EQ(call("get_data_path").value(), json(dataDir().string()));
}

TEST_F(HostTest, FolderObjectNamesTheDatabaseFolderFirst) {
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", "/d/db"}, {"backupDir", "/d/bk"}}).ok());
  EXPECT_EQ(call("get_data_paths").value().dump(), R"({"db_dir":"/d/db","backup_dir":"/d/bk"})");
}

TEST_F(HostTest, EmptyChoicesWriteNullsLikeAcceptingTheDefaults) {
  ASSERT_EQ(call("set_data_paths", {{"dbDir", ""}, {"backupDir", ""}}).value(), json(nullptr));
  const std::string written = readBytes(pathsFile());
  // Empty choices are stored as null, not as empty texts.
  EXPECT_EQ(written, "{\n  \"db_dir\": null,\n  \"backup_dir\": null\n}");
  std::filesystem::remove(pathsFile());

  ASSERT_EQ(call("accept_default_paths").value(), json(nullptr));
  // accept_default_paths writes exactly the same bytes as empty choices do.
  EXPECT_EQ(readBytes(pathsFile()), written);
  EXPECT_EQ(call("paths_configured").value(), json(true));
  EXPECT_EQ(call("get_data_path").value(), json(dataDir().string()));
}

TEST_F(HostTest, StoredEmptyTextMeansTheDefaultFolder) {
  // Empty texts written by hand are read like nulls and resolve to the defaults.
  writeBytes(pathsFile(), R"({"db_dir":"","backup_dir":""})");
  EXPECT_EQ(
      call("get_data_paths").value(),
      (json{{"db_dir", dataDir().string()}, {"backup_dir", (dataDir() / "backups").string()}}));
}

TEST_F(HostTest, BackupFolderDoesNotFollowAChosenDatabaseFolder) {
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", "/mnt/d/records"}, {"backupDir", ""}}).ok());
  // An empty backup choice keeps the backup folder under the default data folder, not under the
  // chosen database folder.
  EXPECT_EQ(call("get_data_paths").value(),
            (json{{"db_dir", "/mnt/d/records"}, {"backup_dir", (dataDir() / "backups").string()}}));
}

TEST_F(HostTest, FolderTextsReplaceInvalidBytes) {
  writeBytes(pathsFile(), R"({"db_dir":"/ok"})");
  // The byte 0xFF cannot stand in UTF-8 text, so the answer holds the replacement character EF BF
  // BD in its place. get_data_path answers the folder beside the executable even though the file
  // chooses /ok.
  executable.path = root.path() / "app\xFF" / "zuvo-duzov";
  std::filesystem::create_directories(root.path() / "app\xFF");
  EXPECT_EQ(call("get_data_path").value(),
            json((root.path() / "app\xEF\xBF\xBD" / "data").string()));
}

TEST_F(HostTest, WithoutExecutablePathTheApplicationDataFolderIsTheDefault) {
  // Without the executable path, the default falls back to the application folder under roaming.
  executable.path.reset();
  EXPECT_EQ(call("get_data_path").value(),
            json((root.path() / "roaming" / "com.zuvo.duzov").string()));
  EXPECT_EQ(call("paths_configured").value(), json(false));
  // The paths file belongs beside the executable, so accepting defaults is refused with this exact
  // text.
  const Result<json> refused = call("accept_default_paths");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Cannot resolve executable path");
}

TEST_F(HostTest, WithoutAnyFolderTheDefaultFails) {
  executable.path.reset();
  knownFolders.roaming.reset();
  // With neither folder known, there is no default at all, and the error names the data folder.
  const std::string error = errorOf("get_data_paths");
  EXPECT_NE(error.find("data folder"), std::string::npos) << error;
}

TEST_F(HostTest, AChosenFolderWithANulCharacterIsRefusedNotCutShort) {
  const std::string cut = (root.path() / "cut").string();
  const json choice{{"dbDir", cut + std::string(1, '\0') + "/db"}, {"backupDir", ""}};
  // The choice is stored as given; the NUL only matters once a folder is used.
  ASSERT_TRUE(call("set_data_paths", choice).ok());
  // save_db refuses with an error naming NUL instead of using the text before it, so the folder
  // that prefix names is never created.
  const std::string error = errorOf("save_db", {{"data", "x"}});
  EXPECT_NE(error.find("NUL"), std::string::npos) << error;
  EXPECT_FALSE(call("get_data_paths").ok());
  EXPECT_FALSE(std::filesystem::exists(cut));
}

TEST_F(HostTest, UnwritableExecutableFolderGivesTheSystemText) {
  // The executable's folder is missing, so "paths.json" cannot be created there.
  executable.path = root.path() / "gone" / "zuvo-duzov";
  // The missing folder means the paths file cannot be written there.
  const Result<json> refused = call("set_data_paths", {{"dbDir", "/a"}, {"backupDir", "/b"}});
  ASSERT_FALSE(refused.ok());
  // The system's message comes back with its OS error number appended in this form.
  EXPECT_EQ(refused.error(), "No such file or directory (os error 2)");
  // No file was written, so nothing counts as configured.
  EXPECT_EQ(call("paths_configured").value(), json(false));
}

}  // namespace
}  // namespace duzov::testing
