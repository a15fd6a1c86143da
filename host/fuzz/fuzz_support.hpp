#pragma once

// What the fuzz targets share: a check that ends the run when a property does not hold (libFuzzer
// then keeps the input, as for a crash), and the host of the tests' fakes in a temporary folder
// with the record database's threads, which lives for the whole run.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/command_table.hpp"
#include "bridge/dialog_turns.hpp"
#include "bridge/queued_main_thread.hpp"
#include "fake_machine.hpp"
#include "fake_printing.hpp"
#include "file_locks.hpp"
#include "records/record_service.hpp"

namespace duzov::fuzzing {

namespace fs = std::filesystem;

// A printable form of any bytes, for the reports of failed properties.
inline std::string shown(std::string_view bytes) {
  return json(std::string(bytes)).dump(-1, ' ', true, json::error_handler_t::replace);
}

// `detail` is any bytes (the input, a reply), shown escaped.
[[noreturn]] inline void fail(std::string_view property, std::string_view detail = {}) {
  const std::string text = shown(detail);
  std::fprintf(stderr, "\n==== property failed: %.*s\n%s\n", static_cast<int>(property.size()),
               property.data(), text.c_str());
  std::abort();
}

inline void require(bool holds, std::string_view property, std::string_view detail = {}) {
  if (!holds) fail(property, detail);
}

// <temp>/app/zuvo-duzov is the executable; its data folder holds the record database.
class FuzzHost {
 public:
  FuzzHost() {
    fs::create_directories(appDir());
    executable.path = appDir() / "zuvo-duzov";
    knownFolders.roaming = root.path() / "roaming";
    knownFolders.documentsFolder = root.path() / "documents";
    records.emplace(context, mainThread, fileLocks);
    context.records = &*records;
    context.printing = &printing;
  }
  ~FuzzHost() {
    context.records = nullptr;
    records.reset();
  }
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  fs::path appDir() const { return root.path() / "app"; }
  fs::path dataDir() const { return appDir() / "data"; }
  fs::path backupDir() const { return dataDir() / "backups"; }
  fs::path recordFile() const { return dataDir() / "morvane-records.db"; }

  // Runs a command through the bridge's dispatcher; the one reply it must give. A second reply,
  // even one that comes during a later call, ends the run.
  Result<json> call(std::string_view name, const json& args) {
    auto reply = std::make_shared<std::optional<Result<json>>>();
    dispatchCommand(name, args, context, [reply, name = std::string(name)](Result<json> result) {
      require(!reply->has_value(), "a command replies exactly once", name);
      reply->emplace(std::move(result));
    });
    if (!reply->has_value() &&
        !mainThread.runUntil([&] { return reply->has_value(); }, kPatience)) {
      fail("every command replies", std::string(name));
    }
    return std::move(**reply);
  }

  testing::TemporaryFolder root;
  testing::FakeExecutable executable;
  testing::FakeKnownFolders knownFolders;
  testing::FakeMachineId machineId;
  testing::FakeDialogs fakeDialogs;
  testing::FakePrinting fakePrinting;
  QueuedMainThread mainThread;
  // The dialogs and the print dialog take turns, as in the window.
  DialogTurns turns{mainThread};
  TurnTakingDialogs dialogs{fakeDialogs, turns};
  TurnTakingPrinting printing{fakePrinting, turns};
  HostContext context{executable, knownFolders, machineId, dialogs};
  linux_system::FlockFileLocks fileLocks;
  std::optional<RecordService> records;

 private:
  static constexpr std::chrono::minutes kPatience{1};
};

}  // namespace duzov::fuzzing
