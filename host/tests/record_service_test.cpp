/*
 * Checks how record commands reach the record service and how their replies come back.
 * dispatchCommand hands a command over, and its reply callback waits in the main thread's queue,
 * which the test drives with mainThread.runUntil. The tests cover the thread a reply runs on,
 * command order, replies across a service restart, and a context without record threads.
 */
#include "records/record_service.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

TEST_F(HostTest, RecordRepliesComeOnlyThroughTheMainThread) {
  std::optional<std::thread::id> repliedOn;
  dispatchCommand("record_status", json::object(), context,
                  [&](Result<json>) { repliedOn = std::this_thread::get_id(); });
  // The reply waits in the main thread's queue until the main thread runs it.
  EXPECT_FALSE(repliedOn.has_value());
  ASSERT_TRUE(mainThread.runUntil([&] { return repliedOn.has_value(); }, kReplyPatience));
  // The callback ran inside runUntil on this test thread, which plays the main thread here.
  EXPECT_EQ(*repliedOn, std::this_thread::get_id());
}

TEST_F(HostTest, RecordCommandsRunInTheOrderTheyCame) {
  const auto put = [](const std::string& body, json expect) {
    json op = putOp("serial", "20240501", "", body);
    op["expect"] = std::move(expect);
    return std::make_pair(std::string("record_write"), json{{"batch", json::array({op}).dump()}});
  };
  const std::pair<std::string, json> read{"record_read", {{"kind", "serial"}, {"id", "20240501"}}};
  // Reads and writes alternate, so each read sees exactly the writes before it. Each later put
  // expects the body it replaces, but the third expects "MQ==" while the record holds "Mg==", so
  // only that put fails.
  const std::vector<Result<json>> replies =
      callAll({read, put("MQ==", nullptr), read, put("Mg==", "MQ=="), read, put("Mw==", "MQ==")});
  ASSERT_EQ(replies.size(), 6u);
  // A read of an absent record and a successful write both reply null.
  EXPECT_EQ(replies[0].value(), json(nullptr));
  EXPECT_EQ(replies[1].value(), json(nullptr));
  EXPECT_EQ(replies[2].value(), "MQ==");
  EXPECT_EQ(replies[3].value(), json(nullptr));
  EXPECT_EQ(replies[4].value(), "Mg==");
  ASSERT_FALSE(replies[5].ok());
  EXPECT_EQ(replies[5].error().rfind("conflict:", 0), 0u) << replies[5].error();
}

TEST_F(HostTest, EndingTheServiceFinishesTheCommandsAlreadyHandedOver) {
  int replied = 0;
  for (int n = 0; n < 20; ++n) {
    const json batch = json::array({putOp("transaction", std::to_string(n), "2024-05-01", "dA==")});
    dispatchCommand("record_write", {{"batch", batch.dump()}}, context,
                    [&](Result<json> result) { replied += result.ok() ? 1 : 0; });
  }
  // The twenty writes were handed over before the restart ends the record threads, and none may be
  // dropped.
  restartRecords();
  // The replies were posted before the threads ended; the main thread runs them now.
  ASSERT_TRUE(mainThread.runUntil([&] { return replied == 20; }, kReplyPatience));
  EXPECT_EQ(call("record_count", {{"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}}).value(),
            20);
}

TEST_F(HostTest, WithoutTheRecordThreadsARecordCommandStillGetsItsOneReply) {
  HostContext bare{executable, knownFolders, machineId, dialogs};
  for (const char* command : {"record_status", "record_backup"}) {
    int replies = 0;
    dispatchCommand(command, json::object(), bare, [&](Result<json> result) {
      ++replies;
      EXPECT_FALSE(result.ok());
    });
    // The error reply must come at once, before any main-thread run, and exactly once per command.
    EXPECT_EQ(replies, 1) << command;
  }
}

}  // namespace
}  // namespace duzov::testing
