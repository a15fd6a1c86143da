#include "command_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

TEST(CommandTable, HoldsExactlyTheFourteenCommands) {
  std::vector<std::string_view> names = commandNames();
  std::sort(names.begin(), names.end());
  const std::vector<std::string_view> expected{
      "accept_default_paths", "delete_backup_file", "get_data_path",    "get_data_paths",
      "get_machine_id",       "list_backup_files",  "load_backup_file", "load_db",
      "paths_configured",     "pick_folder",        "save_backup_file", "save_db",
      "save_report_file",     "set_data_paths"};
  EXPECT_EQ(names, expected);
}

TEST_F(HostTest, UnknownNamesAreNotFound) {
  for (const char* name : {"Save_db", "SAVE_DB", "save_db ", "", "savedb", "migrate_legacy_data"}) {
    const Result<json> answer = call(name, {{"data", "x"}});
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_NE(answer.error().find("not found"), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(name), std::string::npos) << answer.error();
  }
  EXPECT_FALSE(fs::exists(dataDir()));
}

struct BadArgumentsCase {
  const char* command;
  json args;
  const char* key;
};

TEST_F(HostTest, AMissingOrNonTextArgumentIsRefusedBeforeTheCommandRuns) {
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
  };
  dialogs.answer = root.path() / "report.pdf";
  for (const BadArgumentsCase& c : cases) {
    const Result<json> answer = call(c.command, c.args);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args;
    EXPECT_NE(answer.error().find(c.command), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(c.key), std::string::npos) << answer.error();
  }
  EXPECT_FALSE(fs::exists(dataDir()));
  EXPECT_FALSE(fs::exists(pathsFile()));
  EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(HostTest, CommandsWithoutArgumentsTakeAnEmptyObjectOrNone) {
  EXPECT_EQ(call("paths_configured", json::object()).value(), json(false));
  EXPECT_EQ(call("paths_configured", nullptr).value(), json(false));
}

TEST_F(HostTest, ExtraArgumentsAreIgnored) {
  EXPECT_EQ(call("save_db", {{"data", "x"}, {"other", 1}}).value(), json(nullptr));
}

TEST_F(HostTest, PickFolderAnswersTheFolderOrNull) {
  dialogs.answer = root.path() / "picked";
  EXPECT_EQ(call("pick_folder").value(), json((root.path() / "picked").string()));
  dialogs.answer.reset();
  EXPECT_EQ(call("pick_folder").value(), json(nullptr));
  EXPECT_EQ(dialogs.folderPickers, 2);
}

TEST_F(HostTest, ADialogAnsweredLaterRepliesThen) {
  class LaterDialogs : public Dialogs {
   public:
    PathAnswer pending;
    void pickFolder(PathAnswer answer) override { pending = std::move(answer); }
    void chooseSaveFile(const SaveFileRequest&, PathAnswer answer) override {
      pending = std::move(answer);
    }
  } later;
  HostContext laterContext{executable, knownFolders, machineId, later};
  std::optional<Result<json>> reply;
  dispatchCommand(
      "save_report_file",
      {{"defaultName", "r.pdf"}, {"dataB64", "TWFu"}, {"filterName", "PDF"}, {"filterExt", "pdf"}},
      laterContext, [&](Result<json> result) { reply.emplace(std::move(result)); });
  EXPECT_FALSE(reply.has_value());
  ASSERT_TRUE(later.pending);
  later.pending(root.path() / "r.pdf");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->value(), json(true));
  EXPECT_EQ(readBytes(root.path() / "r.pdf"), "Man");
}

}  // namespace
}  // namespace duzov::testing
