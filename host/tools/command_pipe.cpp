// duzov-command-pipe --exe-dir <folder>
//
// Runs bridge commands read from stdin through the real command table, one message per line, read
// as the window's bridge reads it: {"command": "...", "args": {...}}. Writes one line per message,
// in order, flushed: {"ok": true, "value": ...} or {"ok": false, "error": "..."}. <folder> stands
// for the executable's folder (paths.json and data/ live there). Dialogs answer as if cancelled;
// the machine identifier is a fixed fake one. The venue's data key is kept in
// <folder>/config/data-key (no keyring), made at the first command that asks for it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_message.hpp"
#include "bridge/command_table.hpp"
#include "bridge/queued_main_thread.hpp"
#include "file_locks.hpp"
#include "keys/data_key_keeper.hpp"
#include "keys/key_file_store.hpp"
#include "keys/password_file_store.hpp"
#include "linux_system.hpp"
#include "records/record_service.hpp"
#include "venue/venue_commands.hpp"
#include "venue/venue_service.hpp"

namespace {

using namespace duzov;
namespace fs = std::filesystem;

class NoKnownFolders final : public KnownFolders {
 public:
  std::optional<fs::path> roamingAppData() const override { return std::nullopt; }
  std::optional<fs::path> localAppData() const override { return std::nullopt; }
  std::optional<fs::path> documents() const override { return std::nullopt; }
};

class FixedMachineId final : public MachineIdSource {
 public:
  std::optional<std::string> machineIdentifier() override {
    return "0123456789abcdef0123456789abcdef";
  }
};

class CancelledDialogs final : public Dialogs {
 public:
  void pickFolder(PathAnswer answer) override { answer(std::nullopt); }
  void chooseSaveFile(const SaveFileRequest&, PathAnswer answer) override { answer(std::nullopt); }
};

json replyLine(const Result<json>& result) {
  if (result.ok()) return json{{"ok", true}, {"value", result.value()}};
  return json{{"ok", false}, {"error", result.error()}};
}

// A command gets an hour: far beyond any real one, short of hanging a test run for ever.
constexpr std::chrono::hours kPatience{1};

int pipeCommands(int argc, char** argv) {
  std::optional<fs::path> exeDir;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--exe-dir") exeDir = fs::absolute(argv[i + 1]);
  }
  if (!exeDir || argc != 3) {
    std::fputs("usage: duzov-command-pipe --exe-dir <folder>\n", stderr);
    return EXIT_FAILURE;
  }

  const linux_system::ProcSelfExecutable executable(*exeDir / "zuvo-duzov");
  const NoKnownFolders knownFolders;
  FixedMachineId machineId;
  CancelledDialogs dialogs;
  HostContext context{executable, knownFolders, machineId, dialogs};
  QueuedMainThread mainThread;
  linux_system::FlockFileLocks fileLocks;
  DataKeyKeeper keys(
      [](std::string& why) -> std::unique_ptr<DataKeyStore> {
        why = "the command pipe uses no keyring";
        return nullptr;
      },
      std::make_unique<KeyFileStore>(*exeDir / "config" / kDataKeyFileName));
  context.keys = &keys;
  VenuePasswords venuePasswords(
      [](std::string& why) -> std::unique_ptr<VenuePasswordStore> {
        why = "the command pipe uses no keyring";
        return nullptr;
      },
      std::make_unique<PasswordFileStore>(*exeDir / "config" / kVenuePasswordFileName));
  VenueService venue(mainThread, venuePasswords);
  context.venue = &venue;
  RecordService records(context, mainThread, fileLocks);
  context.records = &records;
  // A counter in a venue syncs while the pipe runs, as the program does.
  std::optional<Result<json>> resumed;
  resumeVenue(context, [&](Result<json> result) { resumed.emplace(std::move(result)); });
  mainThread.runUntil([&] { return resumed.has_value(); }, kPatience);

  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const Result<BridgeMessage> message = decodeBridgeMessage(line);
    std::optional<Result<json>> reply;
    if (!message) {
      reply.emplace(Error{message.error()});
    } else {
      dispatchCommand(message.value().command, message.value().args, context,
                      [&](Result<json> result) { reply.emplace(std::move(result)); });
      if (!mainThread.runUntil([&] { return reply.has_value(); }, kPatience)) {
        reply.emplace(Error{"the command did not reply"});
      }
    }
    std::cout << replyLine(*reply).dump(-1, ' ', false, json::error_handler_t::replace) << '\n'
              << std::flush;
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return pipeCommands(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "duzov-command-pipe: %s\n", failure.what());
    return EXIT_FAILURE;
  }
}
