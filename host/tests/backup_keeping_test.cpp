/*
 * Drives the host's backup commands through HostTest's call and then inspects the backup folder.
 * The first test shows that record_backup_keeping spares the backup named in `keep` from its own
 * pruning and leaves no `.keeping` file behind, while the next plain record_backup prunes that
 * backup. The second shows that a start gives a set-aside `.keeping` backup its name back unless a
 * file already has that name, and leaves other `.keeping` files alone. The last checks
 * count_backup_rows and its errors.
 */
#include "backups/backup_keeping.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

class BackupKeepingTest : public HostTest {
 protected:
  // Ten old backups by name (1970 moments, so none is a day's newest of this week).
  void tenOldBackups() {
    fs::create_directories(backupDir());
    for (int i = 1; i <= 10; ++i) {
      // These moments run from 1000 to 10000 ms. With the backup the command then makes there are
      // eleven, and backup_1000 is the oldest, the one the ten-newest rule would drop.
      writeBytes(backupDir() / ("backup_" + std::to_string(i * 1000) + ".bak"), "old");
    }
  }
};

TEST_F(BackupKeepingTest, TheBackupAboutToBeRestoredOutlivesThePruning) {
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ==")})).ok());
  tenOldBackups();
  const Result<json> made = call("record_backup_keeping", {{"keep", "backup_1000.bak"}});
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_TRUE(made.value().is_string());
  EXPECT_TRUE(fs::exists(backupDir() / made.value().get<std::string>()));
  EXPECT_TRUE(fs::exists(backupDir() / "backup_1000.bak"));
  EXPECT_FALSE(fs::exists(backupDir() / "backup_1000.bak.keeping"));

  // The plain backup prunes it, as the rule says.
  ASSERT_TRUE(write(json::array({putOp("transaction", "t2", "2024-05-01", "Mg==")})).ok());
  // There are now twelve backups, and backup_1000 is again outside the ten newest. Being from
  // 1970, it is also no recent day's newest.
  ASSERT_TRUE(call("record_backup").ok());
  EXPECT_FALSE(fs::exists(backupDir() / "backup_1000.bak"));
}

TEST_F(BackupKeepingTest, ABackupLeftSetAsideByAStoppedRunGetsItsNameBackAtTheNextStart) {
  fs::create_directories(backupDir());
  writeBytes(backupDir() / "backup_1000.bak.keeping", "set aside");
  // Taken again meanwhile: the set-aside file is not put over it.
  writeBytes(backupDir() / "backup_2000.bak", "newer");
  writeBytes(backupDir() / "backup_2000.bak.keeping", "set aside");
  writeBytes(backupDir() / "notes.txt.keeping", "not a backup");

  restartRecords();
  // Renaming the set-aside files back must not make the start report anything.
  ASSERT_EQ(records->start().message, "");

  EXPECT_EQ(readBytes(backupDir() / "backup_1000.bak"), "set aside");
  EXPECT_FALSE(fs::exists(backupDir() / "backup_1000.bak.keeping"));
  EXPECT_EQ(readBytes(backupDir() / "backup_2000.bak"), "newer");
  EXPECT_TRUE(fs::exists(backupDir() / "backup_2000.bak.keeping"));
  EXPECT_TRUE(fs::exists(backupDir() / "notes.txt.keeping"));
  EXPECT_FALSE(fs::exists(backupDir() / "notes.txt"));
}

TEST_F(BackupKeepingTest, CountsTheRowsOfAKindInADatabaseBackup) {
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ=="),
                                 putOp("transaction", "t2", "2024-05-02", "Mg=="),
                                 putOp("settings", "local", "", "QQ==")}))
                  .ok());
  const Result<json> made = call("record_backup");
  ASSERT_TRUE(made.ok()) << made.error();
  const std::string name = made.value().get<std::string>();
  EXPECT_EQ(call("count_backup_rows", {{"filename", name}, {"kind", "transaction"}}).value(), 2);
  // A kind the backup has no rows of counts 0 rather than failing.
  EXPECT_EQ(call("count_backup_rows", {{"filename", name}, {"kind", "expense"}}).value(), 0);

  writeBytes(backupDir() / "backup_5.bak", "not a database");
  // backup_5 exists but is not a database, and backup_6 does not exist. In each case the error
  // must name the file's full path.
  for (const char* file : {"backup_5.bak", "backup_6.bak"}) {
    const std::string error =
        errorOf("count_backup_rows", {{"filename", file}, {"kind", "transaction"}});
    EXPECT_NE(error.find((backupDir() / file).string()), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace duzov::testing
