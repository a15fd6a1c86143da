/*
 * Tests set_database_folder, which moves the record database to another folder. SetUp writes a
 * transaction "here" and a settings row into the current record file; each test then chooses a
 * folder that is empty, holds another database, is locked by another process, cannot take a copy,
 * belongs to another venue, or is the current folder. The answer is either state "saved" with
 * whether a copy was made, or "occupied" with the file found there, and an error names the file
 * and says the choice was not changed. restartRecords shows that a stored choice is used only from
 * the next start, while the running session keeps writing its open file.
 */
#include "records/database_folder.hpp"

#include <gtest/gtest.h>

#include "keys/sealed_record.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

class DatabaseFolderTest : public HostTest {
 protected:
  // The ids of the transaction rows in the database file, by insertion order.
  std::vector<std::string> transactionsIn(const fs::path& file) {
    // Opens read-only so inspecting a file cannot change it; a file that will not open adds a test
    // failure and yields no ids, letting the test carry on.
    auto connection = SqliteConnection::open(file, SqliteConnection::Mode::readOnly);
    if (!connection) {
      ADD_FAILURE() << connection.error();
      return {};
    }
    auto rows = connection.value()->prepare(
        "SELECT id FROM records WHERE kind = 'transaction' ORDER BY seq");
    std::vector<std::string> ids;
    while (rows.value().step().value()) ids.push_back(rows.value().columnText(0));
    return ids;
  }

  // Sends the folder choice with an empty backupDir; existing is empty on a first try, or "use" or
  // "replace" to say what happens to a database already in the folder.
  Result<json> moveTo(const fs::path& folder, const std::string& existing = "") {
    return call("set_database_folder",
                {{"dbDir", folder.string()}, {"backupDir", ""}, {"existing", existing}});
  }

  // The stored folder changes only when a choice is saved, so the tests read it to tell a refused
  // choice from an accepted one.
  std::string storedDbDir() { return call("get_data_paths").value()["db_dir"].get<std::string>(); }

  // A record database in the folder holding one transaction "there".
  void databaseIn(const fs::path& folder) {
    fs::create_directories(folder);
    // Writes straight through RecordDatabase, not through the host commands, so the host's stored
    // choice and open file are left as they were.
    auto there = RecordDatabase::open(folder / "morvane-records.db");
    ASSERT_TRUE(there.ok()) << there.error();
    RecordOp op;
    op.kind = "transaction";
    op.id = "there";
    op.day = "2024-04-01";
    op.body = "Mg==";
    ASSERT_TRUE(there.value()->apply({op}).ok());
  }

  // The transaction id "here" marks a copy of this session's file, against "there" in databases
  // made by databaseIn; the settings row shows that other kinds travel with the copy.
  void SetUp() override {
    ASSERT_TRUE(write(json::array({putOp("transaction", "here", "2024-05-01", "MQ=="),
                                   putOp("settings", "local", "", "QQ==")}))
                    .ok());
  }
};

TEST_F(DatabaseFolderTest, AnEmptyFolderGetsACopyBeforeTheChoiceIsStoredAndIsUsedFromTheNextStart) {
  const fs::path chosen = root.path() / "usb" / "records";
  const Result<json> moved = moveTo(chosen);
  ASSERT_TRUE(moved.ok()) << moved.error();
  // copied true: the current file was copied into the new folder before the choice was stored, so
  // the copy holds only "here".
  EXPECT_EQ(moved.value(), (json{{"state", "saved"}, {"copied", true}}));
  EXPECT_EQ(storedDbDir(), chosen.string());
  EXPECT_EQ(transactionsIn(chosen / "morvane-records.db"), std::vector<std::string>{"here"});

  // This run goes on in the old file, which keeps what is written to it.
  ASSERT_TRUE(write(json::array({putOp("transaction", "late", "2024-05-02", "Mw==")})).ok());
  // The running session still has its original file open, so "late" lands there and not in the
  // copy.
  EXPECT_EQ(call("record_status").value()["file"], recordFile().string());
  EXPECT_EQ(transactionsIn(recordFile()), (std::vector<std::string>{"here", "late"}));

  restartRecords();
  // After a restart the chosen folder's file is open: the settings row came with the copy, and
  // "late", written after copying, is absent.
  EXPECT_EQ(call("record_status").value()["file"], (chosen / "morvane-records.db").string());
  EXPECT_EQ(call("record_read", {{"kind", "settings"}, {"id", "local"}}).value(), "QQ==");
  EXPECT_EQ(call("record_read", {{"kind", "transaction"}, {"id", "late"}}).value(), nullptr);
}

TEST_F(DatabaseFolderTest, AFolderHoldingADatabaseIsNeverWrittenOverWithoutBeingToldWhich) {
  const fs::path chosen = root.path() / "usb";
  databaseIn(chosen);
  const fs::path there = chosen / "morvane-records.db";

  const Result<json> asked = moveTo(chosen);
  ASSERT_TRUE(asked.ok()) << asked.error();
  // With no word on what to do with the database found there, nothing is stored or written; the
  // reply names the file it found.
  EXPECT_EQ(asked.value(), (json{{"state", "occupied"}, {"file", there.string()}}));
  EXPECT_EQ(storedDbDir(), dataDir().string());
  EXPECT_EQ(transactionsIn(there), std::vector<std::string>{"there"});

  // "use": the file there stays as it is and is used from the next start.
  EXPECT_EQ(moveTo(chosen, "use").value(), (json{{"state", "saved"}, {"copied", false}}));
  EXPECT_EQ(transactionsIn(there), std::vector<std::string>{"there"});
  restartRecords();
  EXPECT_EQ(call("record_read", {{"kind", "transaction"}, {"id", "there"}}).value(), "Mg==");
}

TEST_F(DatabaseFolderTest, ReplacingPutsTheCopyInPlaceAndKeepsTheOtherFileRenamed) {
  const fs::path chosen = root.path() / "usb";
  databaseIn(chosen);
  EXPECT_EQ(moveTo(chosen, "replace").value(), (json{{"state", "saved"}, {"copied", true}}));
  EXPECT_EQ(transactionsIn(chosen / "morvane-records.db"), std::vector<std::string>{"here"});

  // The old database is kept beside the copy under a name with this prefix, and exactly one such
  // file holds the old "there" row.
  const std::vector<fs::path> replaced = entriesStartingWith(chosen, "morvane-records.replaced-");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(transactionsIn(replaced[0]), std::vector<std::string>{"there"});
}

TEST_F(DatabaseFolderTest, AFailedCopyStoresNothingAndNamesTheFile) {
  const fs::path chosen = root.path() / "usb";
  // A folder, not empty, where the copy's temporary file must go makes the copy fail.
  fs::create_directories(chosen / "morvane-records.db.part");
  writeBytes(chosen / "morvane-records.db.part" / "x", "x");
  const Result<json> moved = moveTo(chosen);
  ASSERT_FALSE(moved.ok());
  // The error names the target file and says the choice was not changed; the stored folder, the
  // missing target file and the file opened after a restart confirm it.
  EXPECT_NE(moved.error().find((chosen / "morvane-records.db").string()), std::string::npos)
      << moved.error();
  EXPECT_NE(moved.error().find("was not changed"), std::string::npos) << moved.error();
  EXPECT_EQ(storedDbDir(), dataDir().string());
  EXPECT_FALSE(fs::exists(chosen / "morvane-records.db"));
  restartRecords();
  EXPECT_EQ(call("record_status").value()["file"], recordFile().string());
}

TEST_F(DatabaseFolderTest, AFolderAnotherRunningCopyWorksInIsNotWrittenAndNamesTheFile) {
  const fs::path empty = root.path() / "empty";
  const fs::path occupied = root.path() / "occupied";
  fs::create_directories(empty);
  databaseIn(occupied);
  struct Case {
    fs::path folder;
    std::string existing;
  };
  // The empty folder would be copied into and the occupied one replaced; the lock must stop both
  // before anything is written or set aside.
  for (const Case& c : {Case{empty, ""}, Case{occupied, "replace"}}) {
    SCOPED_TRACE(c.folder.string() + " " + c.existing);
    // Another process's lock on the folder, as a second copy of the program holds it.
    linux_system::FlockFileLocks otherCopy;
    auto held = otherCopy.tryLock(c.folder / "morvane-records.lock");
    // Both ok and a true value are needed, meaning the lock was actually taken and not just
    // attempted.
    ASSERT_TRUE(held.ok() && held.value()) << (held.ok() ? "not taken" : held.error());

    const std::string storedBefore = storedDbDir();
    const Result<json> moved = moveTo(c.folder, c.existing);
    ASSERT_FALSE(moved.ok());
    EXPECT_NE(moved.error().find("Another copy of ZUVO Duzov is using the record database " +
                                 (c.folder / "morvane-records.db").string()),
              std::string::npos)
        << moved.error();
    EXPECT_NE(moved.error().find("was not changed"), std::string::npos) << moved.error();
    EXPECT_EQ(storedDbDir(), storedBefore);
    // No replaced- file means the occupied database was not set aside either.
    EXPECT_TRUE(entriesStartingWith(c.folder, "morvane-records.replaced-").empty());
    if (c.folder == occupied) {
      EXPECT_EQ(transactionsIn(occupied / "morvane-records.db"), std::vector<std::string>{"there"});
    } else {
      EXPECT_FALSE(fs::exists(empty / "morvane-records.db"));
    }

    // Once the other copy has closed, the same choice goes through.
    held.value().reset();
    EXPECT_EQ(moveTo(c.folder, c.existing).value(), (json{{"state", "saved"}, {"copied", true}}));
  }
  // Both folders end with copies of this session's file, the occupied one having replaced "there".
  EXPECT_EQ(transactionsIn(empty / "morvane-records.db"), std::vector<std::string>{"here"});
  EXPECT_EQ(transactionsIn(occupied / "morvane-records.db"), std::vector<std::string>{"here"});
}

TEST_F(DatabaseFolderTest, TheFolderOfTheOpenFileOnlyStoresTheChoice) {
  // Choosing the folder of the file already open makes no copy; only the new backup folder is
  // stored, and the open file keeps its one transaction.
  const Result<json> moved =
      call("set_database_folder", {{"dbDir", dataDir().string()},
                                   {"backupDir", (root.path() / "b").string()},
                                   {"existing", ""}});
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_EQ(moved.value(), (json{{"state", "saved"}, {"copied", false}}));
  EXPECT_EQ(call("get_data_paths").value()["backup_dir"], (root.path() / "b").string());
  EXPECT_EQ(transactionsIn(recordFile()), std::vector<std::string>{"here"});
}

// A database sealed under another venue's key would neither open here nor take this counter's
// rows in a form it opens: it is refused, unlike a copy of this venue's records or records that
// no key has sealed yet.
TEST_F(DatabaseFolderTest, UsingTheRecordsOfAFolderNeedsThemToBeThisVenues) {
  // The keeper's key file lives under the temporary root and is handed to the context so the
  // commands below see a data key; data_key_status is called before keeper.key() is dereferenced.
  DataKeyKeeper keeper = keyFileKeeper(root.path() / "config" / kDataKeyFileName);
  context.keys = &keeper;
  ASSERT_TRUE(call("data_key_status").ok());
  DataKey otherVenue = *keeper.key();
  // Flipping the top bit of one byte gives a key that differs from this venue's.
  otherVenue.bytes[31] ^= 0x80;

  const fs::path foreign = root.path() / "foreign";
  const fs::path copied = root.path() / "copied";
  const fs::path unsealed = root.path() / "unsealed";
  databaseIn(foreign);
  {
    auto there = RecordDatabase::open(foreign / "morvane-records.db");
    ASSERT_TRUE(there.ok());
    RecordOp check;
    check.kind = kKeyCheckKind;
    check.id = kKeyCheckId;
    // A key-check row sealed under that other key marks the foreign database as another venue's.
    check.body = sealRecord(otherVenue, kKeyCheckKind, kKeyCheckId, "check").value();
    ASSERT_TRUE(there.value()->apply({check}).ok());
  }
  ASSERT_TRUE(moveTo(copied).ok());  // a copy of this venue's records, check row included
  // Returns the stored choice to the default folder, so each later choice is made from there.
  ASSERT_TRUE(moveTo(dataDir()).ok());
  // This database has no key-check row at all, so no key has sealed its records.
  databaseIn(unsealed);

  // "use" on the foreign folder is refused: the error names its file, mentions another venue and
  // says nothing changed, and the stored folder and the foreign rows stay as they were.
  const std::string refused = moveTo(foreign, "use").error();
  EXPECT_NE(refused.find((foreign / "morvane-records.db").string()), std::string::npos) << refused;
  EXPECT_NE(refused.find("another venue"), std::string::npos) << refused;
  EXPECT_NE(refused.find("not changed"), std::string::npos) << refused;
  EXPECT_EQ(storedDbDir(), dataDir().string());
  EXPECT_EQ(transactionsIn(foreign / "morvane-records.db"), std::vector<std::string>{"there"});

  // Both the copy and the unsealed database are accepted with "use", neither is copied, and each
  // accepted choice replaces the one before it.
  for (const fs::path& folder : {copied, unsealed}) {
    const Result<json> used = moveTo(folder, "use");
    ASSERT_TRUE(used.ok()) << folder << ": " << used.error();
    EXPECT_EQ(used.value(), (json{{"state", "saved"}, {"copied", false}})) << folder;
    EXPECT_EQ(storedDbDir(), folder.string());
  }
  restartRecords();
  // Cleared after the restart, before the local keeper goes out of scope, so the context holds no
  // pointer to it.
  context.keys = nullptr;
}

}  // namespace
}  // namespace duzov::testing
