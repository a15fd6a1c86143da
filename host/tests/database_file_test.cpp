/*
 * Tests the host's whole-file database commands: load_db answers the stored text, or null when
 * there is none, and save_db replaces morvane-data.enc in the configured database folder. Each
 * test shapes a temporary root with real files, folders, links or a file-size limit, then checks
 * both the command's answer and the bytes on disk. Several tests require that only the database
 * file is left after a save, so a save must write a separate temporary file and rename it into
 * place, and remove it again when the write or the rename fails.
 */
#include "files/database_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

// Lists only the bare names directly inside the folder, in directory order; every comparison below
// expects a single name, so the order never matters.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST_F(HostTest, LoadBeforeAnySaveIsNullAndAfterAnEmptySaveIsEmptyText) {
  // Null, not an empty string, is how load_db reports that nothing was ever saved.
  EXPECT_EQ(call("load_db").value(), json(nullptr));
  ASSERT_EQ(call("save_db", {{"data", ""}}).value(), json(nullptr));
  EXPECT_EQ(call("load_db").value(), json(""));
}

TEST_F(HostTest, SaveStoresTheExactBytesAndReplacesThePreviousFile) {
  // The first contents hold a CRLF pair and are 22 bytes against the second's 10, so the checks
  // show the bytes are kept without newline changes and no tail of the longer first save survives.
  ASSERT_TRUE(call("save_db", {{"data", "U2FsdGVkX1+first\r\nline"}}).ok());
  ASSERT_TRUE(call("save_db", {{"data", "second \xE2\x82\xB9"}}).ok());
  EXPECT_EQ(readBytes(dataDir() / "morvane-data.enc"), "second \xE2\x82\xB9");
  EXPECT_EQ(call("load_db").value(), json("second \xE2\x82\xB9"));
  // No temporary file is left beside the database.
  EXPECT_EQ(namesIn(dataDir()), std::vector<std::string>{"morvane-data.enc"});
}

TEST_F(HostTest, SaveCreatesThreeMissingFolderLevels) {
  const fs::path chosen = root.path() / "one" / "two" / "three";
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", chosen.string()}, {"backupDir", ""}}).ok());
  ASSERT_TRUE(call("save_db", {{"data", "x"}}).ok());
  EXPECT_EQ(readBytes(chosen / "morvane-data.enc"), "x");
}

TEST_F(HostTest, LoadReadsFromANewlyChosenFolderAtOnce) {
  ASSERT_TRUE(call("save_db", {{"data", "old place"}}).ok());
  const fs::path chosen = root.path() / "elsewhere";
  fs::create_directories(chosen);
  writeBytes(chosen / "morvane-data.enc", "new place");
  // The next load_db reads the file already in the new folder, not the one saved in the old place,
  // with no restart in between.
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", chosen.string()}, {"backupDir", ""}}).ok());
  EXPECT_EQ(call("get_data_paths").value()["db_dir"], json(chosen.string()));
  EXPECT_EQ(call("load_db").value(), json("new place"));
}

TEST_F(HostTest, LoadRefusesADatabaseThatIsNotUtf8) {
  fs::create_directories(dataDir());
  writeBytes(dataDir() / "morvane-data.enc", "abc\xC3(");
  EXPECT_EQ(errorOf("load_db"), "stream did not contain valid UTF-8");
}

TEST_F(HostTest, LoadOfAFolderInPlaceOfTheFileGivesTheSystemText) {
  fs::create_directories(dataDir() / "morvane-data.enc");
  // Errors from the system are its message followed by " (os error N)", the suffix the next tests
  // search for.
  EXPECT_EQ(errorOf("load_db"), "Is a directory (os error 21)");
}

TEST_F(HostTest, SaveIntoAFileInPlaceOfTheFolderFails) {
  writeBytes(root.path() / "plain-file", "");
  ASSERT_TRUE(call("set_data_paths",
                   {{"dbDir", (root.path() / "plain-file" / "db").string()}, {"backupDir", ""}})
                  .ok());
  const std::string error = errorOf("save_db", {{"data", "x"}});
  EXPECT_NE(error.find(" (os error "), std::string::npos) << error;
}

// Makes every write of this process beyond `bytes` fail with "File too large", the way a full
// disk fails a write part-way; restores the limit afterwards.
class FileSizeLimit {
 public:
  // Saves the limit and the SIGXFSZ handler so the destructor can restore both; with the signal
  // ignored, a write past the soft limit fails with an error instead of ending the test process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(HostTest, AWriteThatFailsPartWayLeavesThePreviousDatabaseWhole) {
  // 3000 bytes already exceed the 1024-byte limit set below, so this save runs before the limit
  // and fixes what the file must still hold.
  const std::string previous(3000, 'p');
  ASSERT_TRUE(call("save_db", {{"data", previous}}).ok());

  // Starts as an error so an answer that was never assigned cannot pass; the inner scope lifts the
  // limit before anything is read back.
  Result<json> answer = Error{"not run"};
  {
    FileSizeLimit limit(1024);
    answer = call("save_db", {{"data", std::string(8192, 'n')}});
  }
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "File too large (os error 27)");
  // The old 3000 bytes are whole and no other name remains, so the 8192 bytes went to a separate
  // file that was removed when its write failed.
  EXPECT_EQ(readBytes(dataDir() / "morvane-data.enc"), previous);
  EXPECT_EQ(namesIn(dataDir()), std::vector<std::string>{"morvane-data.enc"});
}

TEST_F(HostTest, AFailedRenameRemovesTheTemporaryFile) {
  // A non-empty folder at the database's own name lets the temporary file be written but makes the
  // rename onto that name fail.
  fs::create_directories(dataDir() / "morvane-data.enc");
  writeBytes(dataDir() / "morvane-data.enc" / "keep", "inside");
  const std::string error = errorOf("save_db", {{"data", "x"}});
  EXPECT_NE(error.find(" (os error "), std::string::npos) << error;
  EXPECT_EQ(namesIn(dataDir()), std::vector<std::string>{"morvane-data.enc"});
  EXPECT_EQ(readBytes(dataDir() / "morvane-data.enc" / "keep"), "inside");
}

TEST_F(HostTest, ALinkedDatabaseFileIsWrittenThroughItsLink) {
  const fs::path elsewhere = root.path() / "synced";
  fs::create_directories(elsewhere);
  writeBytes(elsewhere / "records.enc", "old");
  fs::create_directories(dataDir());
  fs::create_symlink(elsewhere / "records.enc", dataDir() / "morvane-data.enc");

  ASSERT_TRUE(call("save_db", {{"data", "new"}}).ok());
  // The link survives and its target gets the new bytes, so the save writes through the link
  // instead of renaming over it.
  EXPECT_TRUE(fs::is_symlink(dataDir() / "morvane-data.enc"));
  EXPECT_EQ(readBytes(elsewhere / "records.enc"), "new");
  EXPECT_EQ(call("load_db").value(), json("new"));
}

}  // namespace
}  // namespace duzov::testing
