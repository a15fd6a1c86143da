#include "bridge/command_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

// The pages' copy of the table and the command names in .clang-tidy are written from the table
// by scripts/host-commands.sh; a command added to or changed in the table alone fails here.
constexpr std::string_view kPagesCopy = "pages/src/platform/hostCommandTable.ts";
// Appended to every mismatch message of the two copy checks.
constexpr std::string_view kWriteAgain =
    "run scripts/host-commands.sh to write it from the table again (a new command also needs its "
    "typed function in pages/src/platform/hostCommands.ts, which `npm run typecheck` asks for)";

// A missing file reads as empty text, which the callers' searches then report as not found.
std::string sourceFileText(std::string_view relative) {
  std::ifstream file(fs::path(DUZOV_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in `names` that `others` lacks, comma-separated; "none" when there are none.
std::string namesMissingFrom(const std::vector<std::string>& names,
                             const std::vector<std::string>& others) {
  // Keeps the order of `names`: names {a, b, c} against {b} give "a, c".
  std::string missing;
  for (const std::string& name : names) {
    if (std::find(others.begin(), others.end(), name) != others.end()) continue;
    missing += (missing.empty() ? "" : ", ") + name;
  }
  return missing.empty() ? "none" : missing;
}

std::vector<std::string> tableNames() {
  const std::vector<std::string_view> names = commandNames();
  return {names.begin(), names.end()};
}

TEST(CommandTable, IsWhatThePagesCopyOfItHolds) {
  const std::string text = sourceFileText(kPagesCopy);
  const std::size_t begin = text.find("= [");
  const std::size_t end = text.rfind("] as const;");
  ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end)
      << kPagesCopy << " is missing or not the module the tool writes; " << kWriteAgain;
  // The list runs from the `[` of "= [" to the last "] as const;". For "x = [1] as const;" begin
  // is 2 and end is 6, so the substring starts at 4 with length 6 + 1 - 4 = 3, giving [1]. Parsing
  // without exceptions turns bad text into a discarded value, which the next check reports.
  const json copy = json::parse(text.substr(begin + 2, end + 1 - (begin + 2)), nullptr, false);
  ASSERT_TRUE(copy.is_array()) << kPagesCopy << " does not hold a JSON list; " << kWriteAgain;

  const json table = commandListJson();
  std::vector<std::string> copyNames;
  // value("name", "") lists an entry without a name as empty instead of throwing.
  for (const json& command : copy) copyNames.push_back(command.value("name", ""));
  // The whole JSON is compared, so a lane, an argument or the order counts too. The name
  // differences only help locate the cause.
  EXPECT_EQ(copy, table) << kPagesCopy << " differs from the command table in "
                         << "host/core/bridge/command_table.cpp (only in the table: "
                         << namesMissingFrom(tableNames(), copyNames)
                         << "; only in the copy: " << namesMissingFrom(copyNames, tableNames())
                         << "; else a lane, an argument or the order); " << kWriteAgain;
}

TEST(CommandTable, IsWhatClangTidyLetsKeepTheirNames) {
  const std::string text = sourceFileText(".clang-tidy");
  const std::size_t key = text.find("key: readability-identifier-naming.FunctionIgnoredRegexp");
  const std::size_t begin = text.find("'^(", key);
  const std::size_t end = text.find(")$'", begin);
  ASSERT_TRUE(key != std::string::npos && begin != std::string::npos && end != std::string::npos)
      << ".clang-tidy names no command functions; " << kWriteAgain;
  std::vector<std::string> names;
  // The text between "'^(" and ")$'" is split on `|`, so '^(a|b)$' gives a and b. The comparison
  // is ordered, so the regex must list the names in the table's order.
  std::stringstream list(text.substr(begin + 3, end - begin - 3));
  for (std::string name; std::getline(list, name, '|');) names.push_back(name);
  EXPECT_EQ(names, tableNames()) << ".clang-tidy's FunctionIgnoredRegexp differs from the command "
                                 << "table (only in the table: "
                                 << namesMissingFrom(tableNames(), names) << "); " << kWriteAgain;
}

TEST(CommandTable, RunsTheFileCommandsOnTheMainLaneAndTheRecordCommandsOffIt) {
  for (const std::string_view name : commandNames()) {
    // Record commands are those starting with record_ plus the listed backup, folder and data key
    // commands. record_backup alone takes the backup lane, the other record commands take the
    // database lane, and the rest take main.
    const bool record = name.starts_with("record_") || name == "check_backup_file" ||
                        name == "restore_backup_file" || name == "count_backup_rows" ||
                        name == "set_database_folder" || name.starts_with("data_key");
    const CommandLane expectedLane = name == "record_backup" ? CommandLane::backup
                                     : record                ? CommandLane::database
                                                             : CommandLane::main;
    EXPECT_EQ(commandLane(name), expectedLane) << name;
  }
  // The prefix match is case-sensitive, so this name falls to main.
  EXPECT_EQ(commandLane("Record_write"), CommandLane::main);
}

TEST_F(HostTest, UnknownNamesAreNotFound) {
  // The start-up step is a host function but no command, under its name old or new.
  for (const char* name : {"Save_db", "SAVE_DB", "save_db ", "", "savedb", "migrate_legacy_data",
                           "migrateLegacyData"}) {
    const Result<json> answer = call(name, {{"data", "x"}});
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_NE(answer.error().find("not found"), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(name), std::string::npos) << answer.error();
  }
  // No refused call may create the data folder.
  EXPECT_FALSE(fs::exists(dataDir()));
}

struct BadArgumentsCase {
  const char* command;
  json args;
  const char* key;
};

TEST_F(HostTest, AMissingOrNonTextArgumentIsRefusedBeforeTheCommandRuns) {
  // Missing keys, numbers, null, a batch given as an array, and arguments that are an array or
  // null instead of an object must all be refused.
  const BadArgumentsCase cases[] = {
      {"save_backup_file", {{"filename", "b.bak"}}, "data"},
      {"save_backup_file", {{"data", "x"}}, "filename"},
      {"save_backup_file", {{"filename", 5}, {"data", "x"}}, "filename"},
      {"save_backup_file", {{"filename", "b.bak"}, {"data", nullptr}}, "data"},
      {"save_db", json::object(), "data"},
      {"save_db", json::array({"x"}), "data"},
      {"save_db", nullptr, "data"},
      {"set_data_paths", {{"dbDir", "/x"}}, "backupDir"},
      {"set_data_paths", {{"dbdir", "/x"}, {"backupDir", "/y"}}, "dbDir"},
      {"save_report_file",
       {{"defaultName", "r.pdf"}, {"dataB64", "TWFu"}, {"filterName", "PDF"}, {"filterExt", true}},
       "filterExt"},
      {"save_report_file", {{"dataB64", "TWFu"}}, "defaultName"},
      {"record_write", json::object(), "batch"},
      {"record_write", {{"batch", json::array()}}, "batch"},
      {"record_read", {{"kind", "settings"}}, "id"},
      {"record_read", {{"kind", "settings"}, {"id", 7}}, "id"},
      {"record_query",
       {{"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}, {"cursor", ""}, {"limit", 50}},
       "limit"},
      {"record_query",
       {{"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}, {"limit", "5"}},
       "cursor"},
      {"record_count", {{"kind", "expense"}, {"fromDay", nullptr}, {"toDay", ""}}, "fromDay"},
      {"check_backup_file", {{"filename", "b.bak"}}, "probeKinds"},
      {"restore_backup_file",
       {{"filename", "b.bak"}, {"kinds", json::array({"settings"})}},
       "kinds"},
  };
  // A save path is ready, so save_report_file would reach the dialog if it ran. The empty
  // saveRequests afterwards shows it was refused first.
  dialogs.answer = root.path() / "report.pdf";
  for (const BadArgumentsCase& c : cases) {
    const Result<json> answer = call(c.command, c.args);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args;
    EXPECT_NE(answer.error().find(c.command), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(c.key), std::string::npos) << answer.error();
  }
  // Nothing is written by a refused call: no data folder and no paths file.
  EXPECT_FALSE(fs::exists(dataDir()));
  EXPECT_FALSE(fs::exists(pathsFile()));
  EXPECT_TRUE(dialogs.saveRequests.empty());
}

// The checks of the record commands' values, made before the database is opened.
TEST_F(HostTest, RecordArgumentsOutsideTheirRulesAreRefusedNamingTheKey) {
  const json query{
      {"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}, {"cursor", ""}, {"limit", "10"}};
  // Copies the query and replaces one key, so each case breaks only one rule.
  const auto with = [](json args, const char* key, const std::string& value) {
    args[key] = value;
    return args;
  };
  // These must be refused: kinds with capitals, empty or 33 characters long; ids empty, 129
  // characters, holding NUL or invalid UTF-8; days not written like 2024-05-01; a cursor of a day
  // alone, with letters after the colon or a word before it; limits 0, 10001, negative or
  // space-led; backup names with another suffix or a path part.
  const BadArgumentsCase cases[] = {
      {"record_read", {{"kind", "Settings"}, {"id", "local"}}, "kind"},
      {"record_read", {{"kind", ""}, {"id", "local"}}, "kind"},
      {"record_read", {{"kind", std::string(33, 'a')}, {"id", "local"}}, "kind"},
      {"record_read", {{"kind", "settings"}, {"id", ""}}, "id"},
      {"record_read", {{"kind", "settings"}, {"id", std::string(129, 'i')}}, "id"},
      {"record_read", {{"kind", "settings"}, {"id", std::string("a\0b", 3)}}, "id"},
      {"record_read", {{"kind", "settings"}, {"id", "\xC3("}}, "id"},
      {"record_query", with(query, "fromDay", "2024-5-01"), "fromDay"},
      {"record_query", with(query, "toDay", "2024/05/01"), "toDay"},
      {"record_query", with(query, "toDay", "2024-05-01T10:00"), "toDay"},
      {"record_query", with(query, "cursor", "2024-05-01"), "cursor"},
      {"record_query", with(query, "cursor", "2024-05-01:x"), "cursor"},
      {"record_query", with(query, "cursor", "yesterday:4"), "cursor"},
      {"record_query", with(query, "limit", "0"), "limit"},
      {"record_query", with(query, "limit", "10001"), "limit"},
      {"record_query", with(query, "limit", "-5"), "limit"},
      {"record_query", with(query, "limit", " 5"), "limit"},
      {"record_count", {{"kind", "expense"}, {"fromDay", "today"}, {"toDay", ""}}, "fromDay"},
      {"check_backup_file", {{"filename", "b.txt"}, {"probeKinds", ""}}, "filename"},
      {"check_backup_file",
       {{"filename", "b.bak"}, {"probeKinds", "transaction,,x"}},
       "probeKinds"},
      {"restore_backup_file", {{"filename", "../b.bak"}, {"kinds", "settings"}}, "filename"},
      {"restore_backup_file", {{"filename", "b.bak"}, {"kinds", ""}}, "kinds"},
      {"restore_backup_file", {{"filename", "b.bak"}, {"kinds", "settings,Token"}}, "kinds"},
      {"record_backup_keeping", {{"keep", "../b.bak"}}, "keep"},
      {"count_backup_rows", {{"filename", "b.bak"}, {"kind", "Transaction"}}, "kind"},
      {"count_backup_rows", {{"filename", "b/../b.bak"}, {"kind", "transaction"}}, "filename"},
      {"set_database_folder",
       {{"dbDir", "/x"}, {"backupDir", ""}, {"existing", "overwrite"}},
       "existing"},
  };
  for (const BadArgumentsCase& c : cases) {
    const Result<json> answer = call(c.command, c.args);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args;
    // Both the command and the key must appear in backticks, not merely anywhere in the text.
    EXPECT_NE(answer.error().find(std::string("`") + c.command + "`"), std::string::npos)
        << answer.error();
    EXPECT_NE(answer.error().find(std::string("`") + c.key + "`"), std::string::npos)
        << answer.error();
  }
  // recordFile() must not exist afterwards, so none of these calls created the database.
  EXPECT_FALSE(fs::exists(recordFile()));
}

TEST_F(HostTest, CommandsWithoutArgumentsTakeAnEmptyObjectOrNone) {
  // A fresh host has no paths configured, and null is taken like an empty object.
  EXPECT_EQ(call("paths_configured", json::object()).value(), json(false));
  EXPECT_EQ(call("paths_configured", nullptr).value(), json(false));
}

TEST_F(HostTest, ExtraArgumentsAreIgnored) {
  // save_db answers null, and the unknown `other` key changes nothing.
  EXPECT_EQ(call("save_db", {{"data", "x"}, {"other", 1}}).value(), json(nullptr));
}

TEST_F(HostTest, PickFolderAnswersTheFolderOrNull) {
  dialogs.answer = root.path() / "picked";
  EXPECT_EQ(call("pick_folder").value(), json((root.path() / "picked").string()));
  dialogs.answer.reset();
  // A dialog closed without a path answers null rather than an error, and both calls opened the
  // picker.
  EXPECT_EQ(call("pick_folder").value(), json(nullptr));
  EXPECT_EQ(dialogs.folderPickers, 2);
}

TEST_F(HostTest, ADialogAnsweredLaterRepliesThen) {
  // Keeps the answer callback instead of calling it, so the command stays waiting as if the dialog
  // were still open.
  class LaterDialogs : public Dialogs {
   public:
    PathAnswer pending;
    void pickFolder(PathAnswer answer) override { pending = std::move(answer); }
    void chooseSaveFile(const SaveFileRequest&, PathAnswer answer) override {
      pending = std::move(answer);
    }
  } later;
  // The fixture's host parts, with these dialogs in place of its own.
  HostContext laterContext{executable, knownFolders, machineId, later};
  std::optional<Result<json>> reply;
  dispatchCommand(
      "save_report_file",
      {{"defaultName", "r.pdf"}, {"dataB64", "TWFu"}, {"filterName", "PDF"}, {"filterExt", "pdf"}},
      laterContext, [&](Result<json> result) { reply.emplace(std::move(result)); });
  // dispatchCommand has returned, yet no reply has come while the dialog is pending.
  EXPECT_FALSE(reply.has_value());
  ASSERT_TRUE(later.pending);
  // Answering the dialog runs the rest of the command: the reply is true and the file holds the
  // decoded "TWFu".
  later.pending(root.path() / "r.pdf");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->value(), json(true));
  EXPECT_EQ(readBytes(root.path() / "r.pdf"), "Man");
}

}  // namespace
}  // namespace duzov::testing
