// The bridge as the page drives it: each line of the input is one message text, as the page
// script posts it ({"command": ..., "args": ...}), read by the host and run through the command
// table in a temporary folder. Every message gets one reply the page can read, and nothing is
// written outside the host's own folders.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "base/utf8_text.hpp"
#include "bridge/bridge_message.hpp"
#include "files/paths_config.hpp"
#include "fuzz_support.hpp"
#include "records/sqlite_handle.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

constexpr std::size_t kMostMessages = 8;

FuzzHost& host() {
  static FuzzHost instance;
  return instance;
}

bool isKnownCommand(std::string_view name) {
  const std::vector<std::string_view> names = commandNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void checkReply(const BridgeMessage& message, const Result<json>& reply) {
  if (reply.ok()) {
    std::string strict;
    try {
      strict = reply.value().dump();
    } catch (const json::exception&) {
      fail("a reply holds only UTF-8 text", message.command);
    }
    require(replyValueText(reply.value()) == strict, "the page reads the reply as it was made",
            strict);
    return;
  }
  const std::string text = replyErrorText(reply.error());
  require(!reply.error().empty() && isValidUtf8(text) && text.find('\0') == std::string::npos,
          "an error reaches the page as whole UTF-8 text", reply.error());
  if (!isKnownCommand(message.command)) {
    require(reply.error().find("not found") != std::string::npos &&
                reply.error().find(message.command) != std::string::npos,
            "an unknown command is refused by its name", reply.error());
  }
}

// A folder choice is read back as given, then taken away again: followed by the commands after
// it, a chosen folder would take them outside the temporary folder.
void undoFolderChoice(const BridgeMessage& message, const Result<json>& reply) {
  FuzzHost& h = host();
  if (message.command == "set_data_paths" && reply.ok()) {
    const auto field = [&](const char* key) -> std::optional<std::string> {
      const std::string text = message.args.at(key).get<std::string>();
      return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    require(readPathsConfig(h.context) == PathsConfig{field("dbDir"), field("backupDir")},
            "a folder choice reads back as given");
  }
  std::error_code ignored;
  fs::remove(h.appDir() / kPathsFileName, ignored);
}

// What the commands may leave: the database folder's own files and backups ending in .bak.
void checkConfinement() {
  FuzzHost& h = host();
  const std::set<std::string> allowed{"app",
                                      "report.bin",
                                      "app/paths.json",
                                      "app/printers.json",
                                      "app/data",
                                      "app/data/morvane-data.enc",
                                      "app/data/.device-id",
                                      "app/data/backups",
                                      "app/data/morvane-records.db",
                                      "app/data/morvane-records.db-wal",
                                      "app/data/morvane-records.db-shm",
                                      "app/data/morvane-records.lock"};
  for (const auto& entry : fs::recursive_directory_iterator(h.root.path())) {
    const fs::path relative = entry.path().lexically_relative(h.root.path());
    const bool backup = relative.parent_path() == "app/data/backups" &&
                        relative.extension() == ".bak" && entry.is_regular_file();
    require(backup || allowed.contains(relative.string()), "commands write only their own files",
            relative.string());
  }
}

// Each input starts from an empty database and empty folders.
void startAfresh() {
  FuzzHost& h = host();
  h.fakeDialogs.answer = h.root.path() / "report.bin";
  h.fakePrinting.dialogs.clear();
  h.fakePrinting.prints.clear();
  std::error_code ignored;
  fs::remove(h.appDir() / "printers.json", ignored);
  fs::remove_all(h.backupDir(), ignored);
  fs::remove(h.dataDir() / "morvane-data.enc", ignored);
  fs::remove(h.root.path() / "report.bin", ignored);
  if (fs::exists(h.recordFile())) {
    auto db = SqliteConnection::open(h.recordFile(), SqliteConnection::Mode::readWrite);
    require(db.ok() && db.value()->execute("DELETE FROM records").ok(),
            "the record database empties between inputs");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  startAfresh();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t count = 0; count < kMostMessages && !input.empty(); ++count) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view text = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));

    Result<BridgeMessage> decoded = decodeBridgeMessage(text);
    if (!decoded) {
      const json parsed = json::parse(text, nullptr, false);
      require(!parsed.is_object() || !parsed.contains("command") || !parsed["command"].is_string(),
              "a message with a text command is read", text);
      require(!replyErrorText(decoded.error()).empty(), "a refused message is told why");
      continue;
    }
    const BridgeMessage& message = decoded.value();
    const json again{{"command", message.command}, {"args", message.args}};
    const Result<BridgeMessage> reread = decodeBridgeMessage(again.dump());
    require(reread.ok() && reread.value().command == message.command &&
                reread.value().args == message.args,
            "a message reads the same when sent again", text);

    const Result<json> reply = host().call(message.command, message.args);
    checkReply(message, reply);
    undoFolderChoice(message, reply);
  }
  checkConfinement();
  return 0;
}
