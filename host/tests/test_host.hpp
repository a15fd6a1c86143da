#pragma once

// A host cut off from the machine: a fresh temporary folder holding the executable's folder,
// the fakes of fake_machine.hpp, and the record database's threads replying to a queued main
// thread (the test's own). The host's test files live in this namespace too, so they reach the
// fixture and its helpers without declarations.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command_table.hpp"
#include "bridge/platform.hpp"
#include "bridge/queued_main_thread.hpp"
#include "fake_machine.hpp"
#include "file_locks.hpp"
#include "keys/data_key_keeper.hpp"
#include "keys/key_file_store.hpp"
#include "records/record_service.hpp"

namespace duzov::testing {

namespace fs = std::filesystem;

// Waiting for a record command's reply ends only a test that would otherwise hang.
inline constexpr std::chrono::minutes kReplyPatience{5};

// Every test gets its own folder: <temp>/app/zuvo-duzov is the executable, <temp>/roaming,
// <temp>/local and <temp>/documents the known folders.
class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    fs::create_directories(appDir());
    executable.path = appDir() / "zuvo-duzov";
    knownFolders.roaming = root.path() / "roaming";
    knownFolders.local = root.path() / "local";
    knownFolders.documentsFolder = root.path() / "documents";
    restartRecords();
  }

  fs::path appDir() const { return root.path() / "app"; }
  fs::path dataDir() const { return appDir() / "data"; }
  fs::path pathsFile() const { return appDir() / "paths.json"; }
  fs::path recordFile() const { return dataDir() / "morvane-records.db"; }
  fs::path backupDir() const { return dataDir() / "backups"; }

  // Ends the record threads (after their work) and starts them afresh, as a new run would;
  // `whileStopped` runs in between.
  void restartRecords(const std::function<void()>& whileStopped = {}) {
    context.records = nullptr;
    records.reset();
    if (whileStopped) whileStopped();
    records.emplace(context, mainThread, fileLocks);
    context.records = &*records;
  }

  // Runs a command through the bridge and gives its reply, running posted replies as the main
  // thread until it comes.
  Result<json> call(std::string_view name, const json& args = json::object()) {
    std::optional<Result<json>> reply;
    dispatchCommand(name, args, context, [&](Result<json> result) {
      EXPECT_FALSE(reply.has_value()) << "replied twice";
      reply.emplace(std::move(result));
    });
    if (!reply && !mainThread.runUntil([&] { return reply.has_value(); }, kReplyPatience)) {
      ADD_FAILURE() << name << " did not reply";
      return Error{"no reply"};
    }
    return std::move(*reply);
  }

  // Dispatches every call before any reply is run, then gives the replies in call order.
  std::vector<Result<json>> callAll(const std::vector<std::pair<std::string, json>>& calls) {
    std::vector<std::optional<Result<json>>> replies(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      dispatchCommand(calls[i].first, calls[i].second, context, [&replies, i](Result<json> result) {
        replies[i].emplace(std::move(result));
      });
    }
    const auto allReplied = [&] {
      return std::all_of(replies.begin(), replies.end(),
                         [](const auto& r) { return r.has_value(); });
    };
    std::vector<Result<json>> answers;
    if (!mainThread.runUntil(allReplied, kReplyPatience)) {
      ADD_FAILURE() << "not every call replied";
      return answers;
    }
    for (auto& reply : replies) answers.push_back(std::move(*reply));
    return answers;
  }

  // record_write of the operations' JSON array.
  Result<json> write(const json& operations) {
    return call("record_write", {{"batch", operations.dump()}});
  }

  // Runs a command that must fail and gives its error text.
  std::string errorOf(std::string_view name, const json& args = json::object()) {
    Result<json> reply = call(name, args);
    if (reply.ok()) {
      ADD_FAILURE() << name << " succeeded";
      return {};
    }
    return reply.error();
  }

  TemporaryFolder root;
  FakeExecutable executable;
  FakeKnownFolders knownFolders;
  FakeMachineId machineId;
  FakeDialogs dialogs;
  HostContext context{executable, knownFolders, machineId, dialogs};
  QueuedMainThread mainThread;
  linux_system::FlockFileLocks fileLocks;
  std::optional<RecordService> records;
};

// A keeper of the venue's data key in the file, with no keyring (the keyring's own tests run
// against GNOME Keyring in host/platform/linux/keyring).
inline DataKeyKeeper keyFileKeeper(const fs::path& file) {
  return DataKeyKeeper(
      [](std::string& why) -> std::unique_ptr<DataKeyStore> {
        why = "no keyring in this test";
        return nullptr;
      },
      std::make_unique<KeyFileStore>(file));
}

// A put operation of a record_write batch.
inline json putOp(const std::string& kind, const std::string& id, const std::string& day,
                  const std::string& body) {
  return json{{"op", "put"}, {"kind", kind},  {"id", id},
              {"day", day},  {"created", ""}, {"body", body}};
}

}  // namespace duzov::testing
