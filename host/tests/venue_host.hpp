#pragma once

// A counter's host in a venue test: the record threads, the data key and the venue server's
// password in files of the user's own folder, and the venue's service, over a folder that
// outlives it, so a second host over the same folder is the same counter started again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "bridge/command_table.hpp"
#include "bridge/queued_main_thread.hpp"
#include "fake_machine.hpp"
#include "file_locks.hpp"
#include "keys/data_key_keeper.hpp"
#include "keys/key_file_store.hpp"
#include "keys/password_file_store.hpp"
#include "records/record_service.hpp"
#include "venue/venue_commands.hpp"
#include "venue/venue_service.hpp"

namespace duzov::testing {

class VenueHost {
 public:
  // `damaged`: the records do not open, so no worker starts until a restore.
  enum class Records { fine, damaged };

  explicit VenueHost(const std::filesystem::path& root, Records records = Records::fine)
      : root_(root) {
    std::filesystem::create_directories(root / "app");
    executable_.path = root / "app" / "zuvo-duzov";
    knownFolders_.roaming = root / "roaming";
    knownFolders_.local = root / "local";
    knownFolders_.documentsFolder = root / "documents";
    context_.keys = &keys_;
    context_.venue = &venue_;
    records_.emplace(context_, mainThread_, fileLocks_);
    context_.records = &*records_;
    std::optional<Result<json>> resumed;
    resumeVenue(context_, [&](Result<json> result) { resumed.emplace(std::move(result)); });
    mainThread_.runUntil([&] { return resumed.has_value(); }, std::chrono::minutes(1));
    EXPECT_TRUE(resumed) << "no reply";
    if (records == Records::fine) {
      EXPECT_TRUE(resumed && resumed->ok()) << (resumed ? resumed->error() : "no reply");
    }
  }

  // The record threads end first: their last writes still wake the venue's worker.
  ~VenueHost() {
    context_.records = nullptr;
    records_.reset();
  }
  VenueHost(const VenueHost&) = delete;
  VenueHost& operator=(const VenueHost&) = delete;

  std::filesystem::path dataDir() const { return root_ / "app" / "data"; }
  std::filesystem::path passwordFile() const {
    return root_ / "roaming" / "zuvo-duzov" / kVenuePasswordFileName;
  }

  Result<json> call(std::string_view name, const json& args = json::object()) {
    std::optional<Result<json>> reply;
    dispatchCommand(name, args, context_, [&](Result<json> result) { reply.emplace(result); });
    if (!reply &&
        !mainThread_.runUntil([&] { return reply.has_value(); }, std::chrono::minutes(2))) {
      return Error{std::string(name) + " did not reply"};
    }
    return std::move(*reply);
  }

  // The error of a call that must fail ("" and a failure when it succeeded).
  std::string errorOf(std::string_view name, const json& args) {
    Result<json> reply = call(name, args);
    if (reply.ok()) {
      ADD_FAILURE() << name << " succeeded: " << reply.value().dump();
      return "";
    }
    return reply.error();
  }

  // Asks venue_status until `wanted` holds or a minute passed.
  json statusWhen(const std::function<bool(const json&)>& wanted) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    json status;
    while (std::chrono::steady_clock::now() < until) {
      Result<json> now = call("venue_status");
      if (now) status = now.value();
      if (now && wanted(status)) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "venue_status never came to what the test waits for: " << status.dump();
    return status;
  }

 private:
  std::filesystem::path root_;
  FakeExecutable executable_;
  FakeKnownFolders knownFolders_;
  FakeMachineId machineId_;
  FakeDialogs dialogs_;
  HostContext context_{executable_, knownFolders_, machineId_, dialogs_};
  QueuedMainThread mainThread_;
  linux_system::FlockFileLocks fileLocks_;
  DataKeyKeeper keys_{
      [](std::string& why) -> std::unique_ptr<DataKeyStore> {
        why = "no keyring in this test";
        return nullptr;
      },
      std::make_unique<KeyFileStore>(root_ / "roaming" / "zuvo-duzov" / kDataKeyFileName)};
  VenuePasswords passwords_{[](std::string& why) -> std::unique_ptr<VenuePasswordStore> {
                              why = "no keyring in this test";
                              return nullptr;
                            },
                            std::make_unique<PasswordFileStore>(passwordFile())};
  VenueService venue_{mainThread_, passwords_,
                      VenueTiming{std::chrono::milliseconds(100), std::chrono::milliseconds(100),
                                  std::chrono::milliseconds(500), 500, 5}};
  std::optional<RecordService> records_;
};

}  // namespace duzov::testing
