/*
 * Tests how the record service holds its database folder through the HostTest fixture: the lock
 * beside the database, the refusal of a second service, and when a new folder choice takes effect.
 * The fixture helpers look at results from outside the service: rowsIn opens the file read-only
 * and counts records, lockIsFree tries the folder's lock with a separate FlockFileLocks, and
 * chooseDatabaseFolder sends set_data_paths. A chosen folder is only used from the next start,
 * which the tests reach with restartRecords.
 */
#include "records/active_database.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

class ActiveDatabaseTest : public HostTest {
 protected:
  std::int64_t rowsIn(const fs::path& file) {
    auto connection = SqliteConnection::open(file, SqliteConnection::Mode::readOnly);
    if (!connection) {
      ADD_FAILURE() << connection.error();
      return -1;
    }
    return connection.value()->queryInteger("SELECT count(*) FROM records").value();
  }

  // Whether this process could take the lock of the folder now.
  bool lockIsFree(const fs::path& folder) {
    // flock locks belong to each open file description, so this separate opening is refused even
    // though the service runs in the same process.
    linux_system::FlockFileLocks probe;
    Result<std::unique_ptr<HeldFileLock>> lock = probe.tryLock(folder / "morvane-records.lock");
    EXPECT_TRUE(lock.ok()) << lock.error();
    // A success with a null lock means the folder is held; a lock that was taken is released as
    // this returns, so the probe never keeps the folder from the service.
    return lock.ok() && lock.value() != nullptr;
  }

  Result<json> chooseDatabaseFolder(const fs::path& folder) {
    return call("set_data_paths", {{"dbDir", folder.string()}, {"backupDir", ""}});
  }
};

TEST_F(ActiveDatabaseTest, TheFirstStartCreatesAnEmptyDatabaseInTheDefaultFolder) {
  const Result<json> status = call("record_status");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value(),
            (json{{"state", "ready"}, {"file", recordFile().string()}, {"reason", nullptr}}));
  EXPECT_EQ(rowsIn(recordFile()), 0);
  // After the first start the service keeps the default folder's lock.
  EXPECT_FALSE(lockIsFree(dataDir()));
}

TEST_F(ActiveDatabaseTest, ASecondServiceOnTheSameFolderIsRefusedNamingTheFile) {
  ASSERT_TRUE(records->start().message.empty());

  // The second context shares the fixture's executable and folders, so it resolves the same
  // database file.
  HostContext otherContext{executable, knownFolders, machineId, dialogs};
  QueuedMainThread otherMain;
  linux_system::FlockFileLocks otherLocks;
  std::optional<RecordService> other(std::in_place, otherContext, otherMain, otherLocks);
  // The context is given its service only after construction, since the service itself is built
  // from that context.
  otherContext.records = &*other;

  const RecordStart refused = other->start();
  EXPECT_TRUE(refused.inUseElsewhere);
  EXPECT_NE(refused.message.find(recordFile().string()), std::string::npos) << refused.message;
  EXPECT_NE(refused.message.find("Close the other copy"), std::string::npos) << refused.message;

  std::optional<Result<json>> reply;
  // A command sent to the refused service answers with the same message; otherMain is pumped until
  // the reply arrives or the patience runs out.
  dispatchCommand("record_write", {{"batch", "[]"}}, otherContext,
                  [&](Result<json> result) { reply.emplace(std::move(result)); });
  ASSERT_TRUE(otherMain.runUntil([&] { return reply.has_value(); }, kReplyPatience));
  ASSERT_FALSE(reply->ok());
  EXPECT_EQ(reply->error(), refused.message);

  // Once the first one is gone, the folder is free for the other.
  context.records = nullptr;
  records.reset();
  const RecordStart started = other->start();
  EXPECT_FALSE(started.inUseElsewhere);
  EXPECT_EQ(started.message, "");
}

TEST_F(ActiveDatabaseTest, TheOpenFileStaysInUseUntilTheNextStartWhateverTheFolderChoice) {
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ==")})).ok());
  const fs::path chosen = root.path() / "chosen" / "records";
  ASSERT_TRUE(chooseDatabaseFolder(chosen).ok());

  // Choosing a folder leaves the open file in use, so status and the next write still go to the
  // default file.
  EXPECT_EQ(call("record_status").value()["file"], recordFile().string());
  ASSERT_TRUE(write(json::array({putOp("transaction", "t2", "2024-05-02", "Mg==")})).ok());
  EXPECT_EQ(rowsIn(recordFile()), 2);
  EXPECT_FALSE(fs::exists(chosen / "morvane-records.db"));
  EXPECT_FALSE(lockIsFree(dataDir()));

  restartRecords();
  EXPECT_EQ(call("record_status").value()["file"], (chosen / "morvane-records.db").string());
  // After the restart the old folder is free and the chosen one is held.
  EXPECT_TRUE(lockIsFree(dataDir()));
  EXPECT_FALSE(lockIsFree(chosen));
}

TEST_F(ActiveDatabaseTest, AFolderThatCannotBeMadeIsAnErrorAtTheNextStartAndTheNextChoiceWorks) {
  restartRecords();  // nothing open yet
  writeBytes(root.path() / "file", "x");
  // The folder cannot be made under a regular file, and the failure shows at the following status
  // call with the folder's path in the error.
  ASSERT_TRUE(chooseDatabaseFolder(root.path() / "file" / "records").ok());
  const Result<json> status = call("record_status");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find((root.path() / "file" / "records").string()), std::string::npos)
      << status.error();

  // With nothing opened by the failed start, the next choice is taken up by the following status
  // call.
  ASSERT_TRUE(chooseDatabaseFolder(root.path() / "records").ok());
  EXPECT_EQ(call("record_status").value()["state"], "ready");
}

TEST_F(ActiveDatabaseTest, AMalformedBatchIsRefusedBeforeAnyOfItRuns) {
  // The first operation is valid; the second lacks its day and payload, and operations are counted
  // from zero.
  const json batch = json::array({putOp("settings", "local", "", "QQ=="),
                                  json{{"op", "put"}, {"kind", "transaction"}, {"id", "t"}}});
  const Result<json> refused = write(batch);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("operation 1, field `day`"), std::string::npos) << refused.error();
  // The valid first operation was not applied either, so the settings record still reads as null.
  EXPECT_EQ(call("record_read", {{"kind", "settings"}, {"id", "local"}}).value(), nullptr);
}

}  // namespace
}  // namespace duzov::testing
