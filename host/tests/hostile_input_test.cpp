// Every command that takes text from the pages, fed the same list of hostile texts.

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

// Built once on first use and shared by both tests. The NUL-bearing entries are built with
// explicit lengths because a plain literal would end at the NUL. The list covers empty and
// whitespace-only text, traversal and absolute paths in both separator styles, markup and quotes,
// multi-byte UTF-8, numeric-looking texts (1e309 is beyond the double range), and one name of
// 100004 characters.
const std::vector<std::string>& hostileTexts() {
  static const std::vector<std::string> texts{
      "",
      " ",
      "\t\r\n",
      std::string(1, '\0'),
      std::string("a\0b.bak", 7),
      "../../escape.bak",
      "..\\escape.bak",
      "/etc/passwd",
      "C:\\Windows\\x.bak",
      "<script>alert(1)</script>.bak",
      "\"quoted\" 'single'.bak",
      "\xF0\x9F\x8E\x9F\xEF\xB8\x8F ticket.bak",
      "NaN",
      "1e309",
      std::string(100000, 'x') + ".bak",
  };
  return texts;
}

// The commands with text arguments, except set_data_paths whose texts become folders, each
// with valid values for its keys; the hostile text takes the place of one of them.
const std::vector<std::pair<std::string, json>>& textCommands() {
  // Every key of a command gets a valid value, so replacing one key at a time leaves the hostile
  // text as the only thing a command could object to. dataB64 and plan are well-formed, and limit
  // is passed as text like every other value.
  static const std::vector<std::pair<std::string, json>> commands{
      {"save_db", {{"data", "x"}}},
      {"save_backup_file", {{"filename", "b.bak"}, {"data", "x"}}},
      {"load_backup_file", {{"filename", "b.bak"}}},
      {"delete_backup_file", {{"filename", "b.bak"}}},
      {"save_report_file",
       {{"defaultName", "r.pdf"},
        {"dataB64", "TWFu"},
        {"filterName", "PDF"},
        {"filterExt", "pdf"}}},
      {"save_report_document",
       {{"defaultName", "r.pdf"},
        {"plan",
         R"({"title":"T","periodLabel":"P","generatedLine":"G","blocks":[{"heading":"H"}]})"}}},
      {"record_write", {{"batch", "[]"}}},
      {"record_read", {{"kind", "settings"}, {"id", "local"}}},
      {"record_query",
       {{"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}, {"cursor", ""}, {"limit", "10"}}},
      {"record_count", {{"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}}},
      {"check_backup_file", {{"filename", "b.bak"}, {"probeKinds", "transaction"}}},
      {"restore_backup_file", {{"filename", "b.bak"}, {"kinds", "transaction"}}},
      {"record_backup_keeping", {{"keep", "b.bak"}}},
      {"count_backup_rows", {{"filename", "b.bak"}, {"kind", "transaction"}}},
  };
  return commands;
}

// Walks only the top level of root, not below it. The first name missing from allowedTopLevel is
// reported through ADD_FAILURE, which marks the test failed without stopping it, and ends the walk
// with false. An empty folder passes.
bool onlyInside(const fs::path& root, const std::vector<std::string>& allowedTopLevel) {
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (std::find(allowedTopLevel.begin(), allowedTopLevel.end(), name) == allowedTopLevel.end()) {
      ADD_FAILURE() << "unexpected entry " << entry.path();
      return false;
    }
  }
  return true;
}

TEST_F(HostTest, HostileTextsGetOneReplyAndStayInsideTheirFolders) {
  // The save dialog answers report.bin in the root, which gives the two report commands a place to
  // write; that is why report.bin is allowed at the top level below.
  dialogs.answer = root.path() / "report.bin";
  // 14 commands with 29 keys between them, each key given each of the 15 texts: 435 calls in all.
  for (const auto& [command, valid] : textCommands()) {
    for (const std::string& hostile : hostileTexts()) {
      for (const auto& [key, value] : valid.items()) {
        json args = valid;
        args[key] = hostile;
        const Result<json> answer = call(command, args);
        // A hostile value may succeed or be refused. A refusal must carry a non-empty message, so
        // every call ends in one readable answer.
        if (!answer.ok()) {
          EXPECT_FALSE(answer.error().empty()) << command << " " << key;
        }
      }
    }
  }
  // After all calls, nothing may have appeared outside app and report.bin, so names such as
  // ../../escape.bak wrote nowhere else.
  EXPECT_TRUE(onlyInside(root.path(), {"app", "report.bin"}));
  EXPECT_TRUE(onlyInside(appDir(), {"data"}));
  // The data folder may hold only the data file, the backups folder, the record database with its
  // SQLite -wal and -shm companions, and its lock file.
  EXPECT_TRUE(onlyInside(
      dataDir(), {"morvane-data.enc", "backups", "morvane-records.db", "morvane-records.db-wal",
                  "morvane-records.db-shm", "morvane-records.lock"}));
  // Every backup left behind keeps the .bak extension. A name cut at its NUL or rewritten into
  // another extension would show up here.
  for (const auto& entry : fs::directory_iterator(dataDir() / "backups")) {
    EXPECT_EQ(entry.path().extension(), ".bak") << entry.path();
  }
}

TEST_F(HostTest, ChosenFolderTextsComeBackUnchanged) {
  for (const std::string& hostile : hostileTexts()) {
    const Result<json> stored =
        call("set_data_paths", {{"dbDir", hostile}, {"backupDir", hostile}});
    ASSERT_TRUE(stored.ok()) << stored.error();
    const Result<json> folders = call("get_data_paths");
    // An empty choice means the default, so the answer is the data folder rather than an empty
    // text.
    if (hostile.empty()) {
      EXPECT_EQ(folders.value()["db_dir"], json(dataDir().string()));
    } else if (hostile.find('\0') != std::string::npos) {
      EXPECT_FALSE(folders.ok());
    } else {
      // Every other text, including " ", traversal names and the 100004-character one, comes back
      // byte for byte and unchanged for both folders.
      EXPECT_EQ(folders.value(), (json{{"db_dir", hostile}, {"backup_dir", hostile}}));
    }
  }
}

}  // namespace
}  // namespace duzov::testing
