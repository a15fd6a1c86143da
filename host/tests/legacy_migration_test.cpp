/*
 * Tests migrateLegacyData, which copies the data file and the .device-id file from two older
 * places, an application-data folder under roaming and a folder under documents, into the current
 * database folder. It also tests sameFolder, a path comparison. The fixture's helpers lay out
 * those old folders under the test root and can move the database folder to chosen/db through
 * set_data_paths. Each test runs the migration directly with the shared context, then checks the
 * copies either by reading files or through host commands such as load_db and get_machine_id.
 */
#include "files/legacy_migration.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

class LegacyMigrationTest : public HostTest {
 protected:
  fs::path appDataFolder() const { return root.path() / "roaming" / "com.zuvo.duzov"; }
  fs::path documentsFolder() const { return root.path() / "documents" / "Morvane"; }
  fs::path chosenFolder() const { return root.path() / "chosen" / "db"; }

  // Creates the whole folder chain first, so writeBytes can write where nothing existed yet.
  void place(const fs::path& folder, const std::string& name, const std::string& content) {
    fs::create_directories(folder);
    writeBytes(folder / name, content);
  }
  void chooseDatabaseFolder() {
    // An empty backupDir leaves the backup folder at its default; only the database folder moves,
    // to chosen/db, which does not exist yet.
    ASSERT_TRUE(
        call("set_data_paths", {{"dbDir", chosenFolder().string()}, {"backupDir", ""}}).ok());
  }
};

TEST_F(LegacyMigrationTest, PrefersTheApplicationDataFolderAndCopiesOnlyOnce) {
  chooseDatabaseFolder();
  place(appDataFolder(), "morvane-data.enc", "from app data");
  place(documentsFolder(), "morvane-data.enc", "from documents");
  place(documentsFolder(), ".device-id", "doc-id");

  migrateLegacyData(context);
  EXPECT_EQ(readBytes(chosenFolder() / "morvane-data.enc"), "from app data");
  // The identifier comes from documents because only documents has one, while the data file came
  // from application data. Each file picks its source on its own.
  EXPECT_EQ(readBytes(chosenFolder() / ".device-id"), "doc-id");
  EXPECT_EQ(call("load_db").value(), json("from app data"));

  // The old places are left as they were.
  EXPECT_EQ(readBytes(appDataFolder() / "morvane-data.enc"), "from app data");
  EXPECT_EQ(readBytes(documentsFolder() / "morvane-data.enc"), "from documents");

  // A second start copies nothing more, even when an old file changed.
  place(appDataFolder(), "morvane-data.enc", "changed later");
  place(appDataFolder(), ".device-id", "app-id");
  // Both files now exist in chosen/db, so this run copies nothing: neither the changed data file
  // nor the new app-id identifier.
  migrateLegacyData(context);
  EXPECT_EQ(readBytes(chosenFolder() / "morvane-data.enc"), "from app data");
  EXPECT_EQ(readBytes(chosenFolder() / ".device-id"), "doc-id");
}

TEST_F(LegacyMigrationTest, NeverOverwritesAFileAlreadyThereEvenAnEmptyOne) {
  // Zero-byte files still count as present, so the non-empty older files are not copied over them.
  place(dataDir(), "morvane-data.enc", "");
  place(dataDir(), ".device-id", "");
  place(appDataFolder(), "morvane-data.enc", "old records");
  place(appDataFolder(), ".device-id", "old-id");
  migrateLegacyData(context);
  EXPECT_EQ(readBytes(dataDir() / "morvane-data.enc"), "");
  EXPECT_EQ(readBytes(dataDir() / ".device-id"), "");
}

TEST_F(LegacyMigrationTest, CopiesTheIdentifierOnlyIntoAnExistingFolder) {
  place(documentsFolder(), ".device-id", "doc-id");
  // With no data file to copy, the identifier alone does not create the data folder. Once the
  // folder exists, the next run copies it in and get_machine_id answers it.
  migrateLegacyData(context);
  EXPECT_FALSE(fs::exists(dataDir()));

  fs::create_directories(dataDir());
  migrateLegacyData(context);
  EXPECT_EQ(readBytes(dataDir() / ".device-id"), "doc-id");
  EXPECT_EQ(call("get_machine_id").value(), json("doc-id"));
}

TEST_F(LegacyMigrationTest, ANewDatabaseFolderIsCreatedForTheCopy) {
  chooseDatabaseFolder();
  place(documentsFolder(), "morvane-data.enc", "docs");
  place(documentsFolder(), ".device-id", "doc-id");
  // Here the data file is copied, so the missing chosen folder is created and the identifier goes
  // in beside it.
  migrateLegacyData(context);
  EXPECT_EQ(readBytes(chosenFolder() / "morvane-data.enc"), "docs");
  EXPECT_EQ(readBytes(chosenFolder() / ".device-id"), "doc-id");
}

TEST_F(LegacyMigrationTest, NeverFailsWhenFoldersAreUnknownOrUnusable) {
  place(appDataFolder(), "morvane-data.enc", "x");
  writeBytes(root.path() / "a-file", "");
  // The chosen folder would lie below a regular file, so it can never be created.
  ASSERT_TRUE(call("set_data_paths",
                   {{"dbDir", (root.path() / "a-file" / "db").string()}, {"backupDir", ""}})
                  .ok());
  migrateLegacyData(context);  // the folder cannot be created; nothing happens

  executable.path.reset();
  knownFolders.roaming.reset();
  knownFolders.documentsFolder.reset();
  // With the executable path and both known folders gone, there is neither a source nor a default.
  // The call still returns quietly and leaves a-file as it was.
  migrateLegacyData(context);
  EXPECT_TRUE(fs::is_regular_file(root.path() / "a-file"));
}

TEST_F(LegacyMigrationTest, TheSameFolderIsLeftAlone) {
  // Without the executable's folder the default data folder is the application data folder.
  executable.path.reset();
  place(appDataFolder(), "morvane-data.enc", "same");
  // The source and the destination are one folder, and the file keeps its content.
  migrateLegacyData(context);
  EXPECT_EQ(readBytes(appDataFolder() / "morvane-data.enc"), "same");
}

// As these cases require, empty components, "." components and a trailing separator are ignored.
// However, ".." is not resolved, and a relative path never equals an absolute one.
TEST(SameFolder, ComparesComponentByComponent) {
  EXPECT_TRUE(sameFolder("/a/b", "/a/b/"));
  EXPECT_TRUE(sameFolder("/a//b", "/a/b"));
  EXPECT_TRUE(sameFolder("/a/./b", "/a/b"));
  EXPECT_FALSE(sameFolder("/a/b", "/a/c"));
  EXPECT_FALSE(sameFolder("/a/../a/b", "/a/b"));
  EXPECT_FALSE(sameFolder("a/b", "/a/b"));
}

}  // namespace
}  // namespace duzov::testing
