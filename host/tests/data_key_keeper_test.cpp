/*
 * Checks how the data-key keeper makes, finds, checks and recovers the key that seals records. A
 * Computer helper pairs a record database with a key file in its own home folder. Each keeper gets
 * a keyring factory that always returns nullptr with a reason, so keys live only in the key file
 * store. start checks the kept key against the records, peek hands the kept key over without that
 * check, and recover accepts a recovery text only if it opens the records. Tests copy database and
 * key files between homes to move or swap a computer's data.
 */
#include "keys/data_key_keeper.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "fake_machine.hpp"
#include "keys/key_file_store.hpp"
#include "keys/recovery_key.hpp"
#include "keys/sealed_record.hpp"
#include "records/record_database.hpp"

namespace duzov::testing {
namespace {

// One computer: its record database and its key file (no keyring: the keyring's own tests run
// against GNOME Keyring in host/platform/linux/keyring).
class Computer {
 public:
  // Creates the home folder, then opens its record database; a failed open throws.
  explicit Computer(const fs::path& home) : home_(home) {
    fs::create_directories(home);
    auto opened = RecordDatabase::open(home / "morvane-records.db");
    if (!opened) throw std::runtime_error(opened.error());
    records = std::move(opened.value());
  }

  // Every call builds a new keeper over the same key file, so each one stands for a later start.
  // The keyring factory fails and sets why, which is then expected in the status notice.
  DataKeyKeeper keeper() {
    return DataKeyKeeper(
        [](std::string& why) -> std::unique_ptr<DataKeyStore> {
          why = "no keyring in this test";
          return nullptr;
        },
        std::make_unique<KeyFileStore>(keyFile()));
  }
  // Only the path: nothing here creates the config folder or the file.
  fs::path keyFile() const { return home_ / "config" / kDataKeyFileName; }

  std::unique_ptr<RecordDatabase> records;

 private:
  fs::path home_;
};

// Records a failed start as a test failure and returns a default status, so the checks that follow
// fail instead of reading a missing value.
DataKeyStatus started(DataKeyKeeper& keeper, RecordDatabase& records) {
  Result<DataKeyStatus> status = keeper.start(records);
  EXPECT_TRUE(status.ok()) << (status.ok() ? "" : status.error());
  return status.ok() ? status.value() : DataKeyStatus{};
}

// The first start makes the key and stores it in the file, with made true; a second keeper finds
// the same key with made false.
TEST(DataKeyKeeper, MakesAKeyOnceAndFindsItAtEveryLaterStart) {
  TemporaryFolder folder;
  Computer counter(folder.path() / "counter");
  DataKeyKeeper first = counter.keeper();
  const DataKeyStatus made = started(first, *counter.records);
  EXPECT_TRUE(made.ready);
  EXPECT_TRUE(made.made);
  EXPECT_EQ(made.storage, "file");
  EXPECT_NE(made.notice.find("only this account"), std::string::npos) << made.notice;
  EXPECT_NE(made.notice.find("no keyring in this test"), std::string::npos) << made.notice;
  ASSERT_TRUE(first.key());

  struct stat info {};
  ASSERT_EQ(::stat(counter.keyFile().c_str(), &info), 0);
  // Masking with 0777 keeps only the permission bits, so the file must be readable and writable by
  // its owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600U) << "the key file is the account's alone";

  DataKeyKeeper again = counter.keeper();
  const DataKeyStatus found = started(again, *counter.records);
  EXPECT_TRUE(found.ready);
  EXPECT_FALSE(found.made) << "the recovery key is shown only when the key is made";
  EXPECT_EQ(again.key(), first.key());
}

// A damaged database cannot vouch for the key: the kept key is still given, so that backups
// sealed under it can be checked and restored, and the next start checks it again.
TEST(DataKeyKeeper, GivesTheKeptKeyUncheckedWhileTheRecordsCannotBeRead) {
  TemporaryFolder folder;
  Computer counter(folder.path() / "counter");
  DataKeyKeeper first = counter.keeper();
  started(first, *counter.records);

  DataKeyKeeper damaged = counter.keeper();
  // peek needs no records: it returns the kept key, but started() stays false.
  Result<DataKeyStatus> peeked = damaged.peek();
  ASSERT_TRUE(peeked.ok()) << peeked.error();
  EXPECT_TRUE(peeked.value().ready);
  EXPECT_FALSE(peeked.value().made);
  EXPECT_EQ(damaged.key(), first.key());
  EXPECT_FALSE(damaged.started()) << "the records are checked again at the next start";

  // A home with no key file: peek reports not ready and makes no file.
  Computer fresh(folder.path() / "fresh");
  DataKeyKeeper none = fresh.keeper();
  Result<DataKeyStatus> nothing = none.peek();
  ASSERT_TRUE(nothing.ok()) << nothing.error();
  EXPECT_FALSE(nothing.value().ready);
  EXPECT_FALSE(none.key());
  EXPECT_FALSE(fs::exists(fresh.keyFile())) << "no key is made for records nobody can read";
}

// The data folder copied to another computer carries the records and the check, not the key.
TEST(DataKeyKeeper, ACopiedFolderStaysLockedUntilItsRecoveryKeyIsTyped) {
  TemporaryFolder folder;
  Computer first(folder.path() / "first");
  DataKeyKeeper firstKeeper = first.keeper();
  started(firstKeeper, *first.records);
  const std::string recovery = recoveryText(*firstKeeper.key());
  const std::string ticket =
      sealRecord(*firstKeeper.key(), "transaction", "20250314-ZUVO-001", "{\"total\":250}").value();
  RecordOp put;
  put.kind = "transaction";
  put.id = "20250314-ZUVO-001";
  put.day = "2025-03-14";
  put.body = ticket;
  ASSERT_TRUE(first.records->apply({put}).ok());
  // Closes the first computer's database before its file is copied into the second home.
  first.records.reset();
  fs::create_directories(folder.path() / "second");
  fs::copy_file(folder.path() / "first" / "morvane-records.db",
                folder.path() / "second" / "morvane-records.db");

  Computer second(folder.path() / "second");
  DataKeyKeeper keeper = second.keeper();
  const DataKeyStatus locked = started(keeper, *second.records);
  EXPECT_FALSE(locked.ready);
  EXPECT_FALSE(locked.made) << "no new key over records sealed elsewhere";
  EXPECT_NE(locked.notice.find("recovery key"), std::string::npos) << locked.notice;
  EXPECT_FALSE(keeper.key());
  EXPECT_FALSE(fs::exists(second.keyFile()));

  // Another venue's recovery key (well formed, so only the records can tell) changes nothing.
  DataKey other = *firstKeeper.key();
  other.bytes[0] ^= 0xFF;
  const Result<DataKeyStatus> refused = keeper.recover(*second.records, recoveryText(other));
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("does not open these records"), std::string::npos);
  EXPECT_NE(refused.error().find("Nothing was changed"), std::string::npos);
  EXPECT_FALSE(keeper.key());
  EXPECT_FALSE(fs::exists(second.keyFile()));

  // The true recovery text opens the copied ticket, and the later keeper's ready start shows the
  // key was kept on this computer.
  const Result<DataKeyStatus> opened = keeper.recover(*second.records, recovery);
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_TRUE(opened.value().ready);
  EXPECT_EQ(openRecord(*keeper.key(), "transaction", "20250314-ZUVO-001",
                       *second.records->read("transaction", "20250314-ZUVO-001").value())
                .value(),
            "{\"total\":250}");

  // And from then on this computer keeps it.
  DataKeyKeeper later = second.keeper();
  EXPECT_TRUE(started(later, *second.records).ready);
}

// A key file that belongs to other records (a folder swapped under the program) is not used.
TEST(DataKeyKeeper, AKeptKeyThatDoesNotOpenTheRecordsLocksThemInsteadOfSealingMore) {
  TemporaryFolder folder;
  Computer one(folder.path() / "one");
  Computer two(folder.path() / "two");
  DataKeyKeeper oneKeeper = one.keeper();
  DataKeyKeeper twoKeeper = two.keeper();
  started(oneKeeper, *one.records);
  started(twoKeeper, *two.records);
  // Computer one now holds computer two's key, so its check against one's records fails and start
  // locks instead of giving that key.
  fs::copy_file(two.keyFile(), one.keyFile(), fs::copy_options::overwrite_existing);

  DataKeyKeeper swapped = one.keeper();
  const DataKeyStatus status = started(swapped, *one.records);
  EXPECT_FALSE(status.ready);
  EXPECT_NE(status.notice.find("another venue's key"), std::string::npos) << status.notice;
  EXPECT_FALSE(swapped.key());
}

// A key file that cannot be parsed makes start fail with an error that names the file's path and
// mentions the recovery key.
TEST(DataKeyKeeper, ADamagedKeyFileIsAnErrorNamingTheFile) {
  TemporaryFolder folder;
  Computer counter(folder.path() / "counter");
  fs::create_directories(counter.keyFile().parent_path());
  std::ofstream(counter.keyFile()) << "not a key\n";
  DataKeyKeeper keeper = counter.keeper();
  const Result<DataKeyStatus> status = keeper.start(*counter.records);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(counter.keyFile().string()), std::string::npos) << status.error();
  EXPECT_NE(status.error().find("recovery key"), std::string::npos) << status.error();
}

}  // namespace
}  // namespace duzov::testing
