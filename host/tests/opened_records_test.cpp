// The host opens the rows sealed under the venue's data key for the pages' reports, and hands
// back as they are the rows the key does not open.

#include <gtest/gtest.h>

#include "keys/sealed_record.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

class OpenedRecordsTest : public HostTest {
 protected:
  // Unlike SealOlderTest, the destructor only restarts the records and leaves context.keys set.
  OpenedRecordsTest() { context.keys = &keeper; }
  ~OpenedRecordsTest() override { restartRecords(); }

  fs::path keyFile() const { return root.path() / "config" / kDataKeyFileName; }

  DataKey venueKey() {
    // Asks the host for the key through data_key and decodes its Base64. Any failure is recorded
    // without stopping the test, and DataKey{} is returned.
    Result<json> text = call("data_key");
    EXPECT_TRUE(text.ok()) << (text.ok() ? "" : text.error());
    Result<DataKey> key = dataKeyFromBase64(text.ok() ? text.value().get<std::string>() : "");
    EXPECT_TRUE(key.ok());
    return key.ok() ? key.value() : DataKey{};
  }

  static std::string sealed(const DataKey& key, const std::string& id, const std::string& text,
                            const std::string& kind = "transaction") {
    // Kind and id are sealed in with the text, which is what lets the host refuse a body stored
    // under another row or kind.
    Result<std::string> body = sealRecord(key, kind, id, text);
    EXPECT_TRUE(body.ok());
    return body.ok() ? body.value() : std::string{};
  }

  Result<json> queryOpened(const std::string& cursor = "", const std::string& limit = "10") {
    // The day range covers December 2026, which holds every row these tests write.
    return call("record_query_opened", {{"kind", "transaction"},
                                        {"fromDay", "2026-12-01"},
                                        {"toDay", "2026-12-31"},
                                        {"cursor", cursor},
                                        {"limit", limit}});
  }

  DataKeyKeeper keeper = keyFileKeeper(keyFile());
};

TEST_F(OpenedRecordsTest, OpensTheRowsUnderTheKeyAndHandsBackTheRestAsTheyAre) {
  const DataKey key = venueKey();
  DataKey otherKey = key;
  // Flipping one bit of the first byte gives a key that differs from the venue's key by one bit.
  otherKey.bytes[0] ^= 1;
  struct Row {
    const char* id;
    std::string body;
    const char* text;  // what the host opens it to; nullptr: handed back sealed
  };
  // Only t-1 and t-2 open; t-2 checks that multi-byte UTF-8 text survives. t-3 is an older
  // envelope, which this command never opens. t-4's body names id t-1, t-5's names kind expense,
  // and t-6's uses another key, so each stays sealed.
  const Row rows[] = {
      {"t-1", sealed(key, "t-1", R"({"id":"t-1","amount":100})"), R"({"id":"t-1","amount":100})"},
      {"t-2", sealed(key, "t-2", "रमेश ₹50"), "रमेश ₹50"},
      {"t-3", "ZQ1:U2FsdGVkX1+older-envelope", nullptr},
      {"t-4", sealed(key, "t-1", R"({"id":"t-1"})"), nullptr},  // moved from another row
      {"t-5", sealed(key, "t-5", "{}", "expense"), nullptr},    // another kind's body
      {"t-6", sealed(otherKey, "t-6", "{}"), nullptr},          // another venue's key
  };
  json batch = json::array();
  for (const Row& row : rows) batch.push_back(putOp("transaction", row.id, "2026-12-15", row.body));
  ASSERT_TRUE(write(batch).ok());

  Result<json> page = queryOpened();
  ASSERT_TRUE(page.ok()) << page.error();
  ASSERT_EQ(page.value()["rows"].size(), std::size(rows));
  // Each row carries either text or body, never both; an opened row loses its body.
  for (const json& got : page.value()["rows"]) {
    const std::string id = got["id"];
    const Row& row = *std::find_if(std::begin(rows), std::end(rows),
                                   [&](const Row& each) { return each.id == id; });
    EXPECT_EQ(got["day"], "2026-12-15") << id;
    if (row.text != nullptr) {
      EXPECT_EQ(got.value("text", ""), row.text) << id;
      EXPECT_FALSE(got.contains("body")) << id << ": an opened row's sealed body stays here";
    } else {
      EXPECT_EQ(got.value("body", ""), row.body) << id;
      EXPECT_FALSE(got.contains("text")) << id;
    }
  }
  // All six rows fit in a limit of 10, so there is no next page.
  EXPECT_TRUE(page.value()["next"].is_null());
}

TEST_F(OpenedRecordsTest, PagesAsRecordQueryDoes) {
  const DataKey key = venueKey();
  json batch = json::array();
  // Days 2026-12-11 to 2026-12-15, each row's text being its own id.
  for (int i = 1; i <= 5; ++i) {
    const std::string id = "t-" + std::to_string(i);
    batch.push_back(putOp("transaction", id, "2026-12-1" + std::to_string(i), sealed(key, id, id)));
  }
  ASSERT_TRUE(write(batch).ok());
  std::vector<std::string> opened;
  std::string cursor;
  for (int pages = 0; pages < 5; ++pages) {
    Result<json> page = queryOpened(cursor, "2");
    ASSERT_TRUE(page.ok()) << page.error();
    for (const json& row : page.value()["rows"]) opened.push_back(row["text"]);
    if (page.value()["next"].is_null()) break;
    cursor = page.value()["next"];
  }
  // Two per page, newest day first: pages of t-5 and t-4, then t-3 and t-2, then t-1, the same
  // cursor scheme as record_query.
  EXPECT_EQ(opened, (std::vector<std::string>{"t-5", "t-4", "t-3", "t-2", "t-1"}));
  // A fromDay that is not a day is refused, with an error naming fromDay.
  EXPECT_NE(errorOf("record_query_opened", {{"kind", "transaction"},
                                            {"fromDay", "yesterday"},
                                            {"toDay", ""},
                                            {"cursor", ""},
                                            {"limit", "10"}})
                .find("fromDay"),
            std::string::npos);
}

TEST_F(OpenedRecordsTest, LockedRecordsOpenNothing) {
  // Fetching the key first makes sure one exists and is kept before it is replaced below.
  venueKey();
  // Another venue's key kept here: the records lock rather than open under it.
  restartRecords([&] {
    keeper = keyFileKeeper(keyFile());
    std::ofstream(keyFile(), std::ios::trunc) << dataKeyBase64(DataKey{}) << "\n";
  });
  const Result<json> page = queryOpened();
  ASSERT_FALSE(page.ok());
  const std::string& error = page.error();
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
}

}  // namespace
}  // namespace duzov::testing
