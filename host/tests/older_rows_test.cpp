// Rows of older versions, opened natively and sealed again under the venue's data key.

#include <gtest/gtest.h>

#include <fstream>

#include "keys/older_envelope.hpp"
#include "keys/sealed_record.hpp"
#include "test_files.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

// Sealed by Debian's openssl command (the pages' envelope tests check them against it).
const char* const kVectors = DUZOV_SOURCE_DIR "/pages/src/testing/openssl-vectors.json";

// The file is parsed afresh on every call.
json readVectors() { return readJsonFile(kVectors); }

// Each vector holds a plaintext, its sealed form and its passphrase. A wrong passphrase is listed
// first, so opening proves later entries are tried. Only plaintexts tagged "ZQ1:" count as
// records: they open to the text after the four-character tag, and fail under a passphrase with
// one extra character. Untagged ones must fail even under their own passphrase.
TEST(OlderEnvelope, OpensWhatOpensslSealedAndOnlyTaggedRecordsUnderTheRightPassphrase) {
  const json vectors = readVectors();
  ASSERT_FALSE(vectors.empty()) << kVectors;
  int tagged = 0;
  for (const json& vector : vectors) {
    const std::string plain = vector["plain"];
    const std::string sealed = vector["sealed"];
    const std::string passphrase = vector["passphrase"];
    const Result<std::string> opened = openOlderEnvelope(sealed, {"not it", passphrase});
    if (plain.starts_with("ZQ1:")) {
      ++tagged;
      ASSERT_TRUE(opened.ok()) << sealed << ": " << opened.error();
      EXPECT_EQ(opened.value(), plain.substr(4));
      EXPECT_FALSE(openOlderEnvelope(sealed, {passphrase + "x"}).ok()) << sealed;
    } else {
      EXPECT_FALSE(opened.ok()) << "no record tag in " << plain;
    }
  }
  // At least two tagged vectors must exist, so a shrunken vector file cannot let the loop pass
  // without checking anything.
  EXPECT_GE(tagged, 2) << kVectors << " lost its tagged records";
}

TEST(OlderEnvelope, RefusesWhatIsNoEnvelope) {
  // Vector 1 gives a real sealed text and passphrase, so the damaged cases below differ from a
  // valid envelope only in the way each label names.
  const std::string sealed = readVectors()[1]["sealed"];
  const std::string passphrase = readVectors()[1]["passphrase"];
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not Base64", "Salted__ but not base64!"},
      {"no salt header", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {"cut to the header", sealed.substr(0, 24)},
      {"cut mid-block", sealed.substr(0, sealed.size() - 8)},
      {"a data-key record", "ZK1:" + sealed},
  };
  for (const auto& bad : cases) {
    EXPECT_FALSE(openOlderEnvelope(bad.text, {passphrase}).ok()) << bad.what;
  }
}

class SealOlderTest : public HostTest {
 protected:
  // The keeper member is initialised before this body runs, so its address is ready to install in
  // the shared context.
  SealOlderTest() { context.keys = &keeper; }
  ~SealOlderTest() override {
    // Records restart while the keeper still lives. The pointer is then cleared because the keeper
    // member is destroyed before the base fixture that holds the context.
    restartRecords();
    context.keys = nullptr;
  }

  Result<json> sealOlder(const std::string& cursor, const std::string& limit,
                         const json& passphrases) {
    // The passphrase list travels as JSON text from dump(), since every command argument here is
    // text.
    return call("record_seal_older", {{"kind", "transaction"},
                                      {"cursor", cursor},
                                      {"limit", limit},
                                      {"passphrases", passphrases.dump()}});
  }

  DataKeyKeeper keeper = keyFileKeeper(root.path() / "config" / kDataKeyFileName);
};

TEST_F(SealOlderTest, SealsTheOlderRowsThatOpenUnderTheKeyKeepingTheirPlaceAndLeavesTheRest) {
  const json vectors = readVectors();
  // data_key_status makes the keeper hold a key before it is dereferenced.
  ASSERT_TRUE(call("data_key_status").ok());
  const DataKey key = *keeper.key();
  const std::string underKey = sealRecord(key, "transaction", "new", "{\"n\":1}").value();
  // Three rows in the older envelope and one already under the key. Only vectors 1 and 2 have
  // their passphrases passed, so the stranger row cannot open.
  json batch = json::array({
      putOp("transaction", "device", "2026-12-01", vectors[1]["sealed"]),    // the device's
      putOp("transaction", "fallback", "2026-12-02", vectors[2]["sealed"]),  // the fallback's
      putOp("transaction", "stranger", "2026-12-03", vectors[4]["sealed"]),  // no passphrase here
      putOp("transaction", "new", "2026-12-04", underKey),
  });
  // A created stamp on one row, to check that resealing keeps it.
  batch[0]["created"] = "2026-12-01T09:30:00.000Z";
  ASSERT_TRUE(write(batch).ok());
  const json passphrases = {vectors[1]["passphrase"], vectors[2]["passphrase"]};

  // Two rows a page: the cursor carries the work across pages, as the pages call it.
  std::vector<json> replies;
  std::string cursor;
  // The cap of four pages stops a cursor that never ends from looping forever.
  for (int pages = 0; pages < 4; ++pages) {
    Result<json> reply = sealOlder(cursor, "2", passphrases);
    ASSERT_TRUE(reply.ok()) << reply.error();
    replies.push_back(reply.value());
    if (reply.value()["next"].is_null()) break;
    cursor = reply.value()["next"];
  }
  // Only the three older rows are looked at, newest written first.
  ASSERT_EQ(replies.size(), 2U);
  // cursor was set from this very reply's next before the second page ran.
  EXPECT_EQ(replies[0], (json{{"looked", 2}, {"sealed", 1}, {"unreadable", 1}, {"next", cursor}}));
  EXPECT_EQ(replies[1], (json{{"looked", 1}, {"sealed", 1}, {"unreadable", 0}, {"next", nullptr}}));

  Result<json> page = call(
      "record_query_opened",
      {{"kind", "transaction"}, {"fromDay", ""}, {"toDay", ""}, {"cursor", ""}, {"limit", "10"}});
  ASSERT_TRUE(page.ok()) << page.error();
  std::map<std::string, json> rows;
  for (const json& row : page.value()["rows"]) rows[row["id"]] = row;
  // The resealed device row keeps its id, day and created stamp and now opens to text.
  EXPECT_EQ(rows["device"], (json{{"id", "device"},
                                  {"day", "2026-12-01"},
                                  {"created", "2026-12-01T09:30:00.000Z"},
                                  {"text", "[]"}}));
  EXPECT_EQ(rows["fallback"]["text"], vectors[2]["plain"].get<std::string>().substr(4));
  EXPECT_EQ(rows["new"]["text"], "{\"n\":1}");
  EXPECT_EQ(rows["stranger"]["body"], vectors[4]["sealed"]) << "an unreadable row stays as it was";

  // Everything under the key already: a second run changes nothing.
  Result<json> again = sealOlder("", "10", passphrases);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again.value()["sealed"], 0);
}

// A restored store is sealed already: the look reads only what is not, through an index of
// those rows alone, so it costs nothing in front of a sale however many rows are stored.
TEST_F(SealOlderTest, ReadsOnlyTheRowsNotUnderTheKey) {
  const json vectors = readVectors();
  ASSERT_TRUE(call("data_key_status").ok());
  const DataKey key = *keeper.key();
  json batch = json::array();
  // One older transaction, 300 transactions already under the key spread over ten days, and one
  // older row of another kind. looked 1 below shows that neither the keyed rows nor the commission
  // row are read.
  batch.push_back(putOp("transaction", "older", "2026-01-01", vectors[1]["sealed"]));
  for (int n = 0; n < 300; ++n) {
    const std::string id = "t" + std::to_string(n);
    batch.push_back(putOp("transaction", id, "2026-12-" + std::to_string(10 + (n % 10)),
                          sealRecord(key, "transaction", id, "{}").value()));
  }
  batch.push_back(putOp("commission", "c1", "2026-12-10", vectors[2]["sealed"]));
  ASSERT_TRUE(write(batch).ok());

  Result<json> first = sealOlder("", "250", json::array({vectors[1]["passphrase"]}));
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(),
            (json{{"looked", 1}, {"sealed", 1}, {"unreadable", 0}, {"next", nullptr}}));
  Result<json> again = sealOlder("", "250", json::array({vectors[1]["passphrase"]}));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again.value()["looked"], 0) << "the sealed row left the index";

  // The index is what SQLite reads, not the table.
  Result<std::unique_ptr<RecordDatabase>> opened = RecordDatabase::open(recordFile());
  ASSERT_TRUE(opened.ok()) << opened.error();
  Result<SqliteStatement> plan =
      opened.value()->connection().prepare("EXPLAIN QUERY PLAN " + RecordDatabase::olderRowsSql());
  ASSERT_TRUE(plan.ok()) << plan.error();
  std::string steps;
  // The loop stops on an error or when step answers false, meaning no rows are left.
  for (Result<bool> row = plan.value().step(); row.ok() && row.value(); row = plan.value().step()) {
    steps += plan.value().columnText(3) + "\n";
  }
  // The plan must name the records_older index and must hold no full scan of records.
  EXPECT_NE(steps.find("records_older"), std::string::npos) << steps;
  EXPECT_EQ(steps.find("SCAN records\n"), std::string::npos) << steps;
}

TEST_F(SealOlderTest, RefusesBadPassphrasesAndLockedRecords) {
  // A text in place of a list, an empty list, and a list holding a number are each refused with an
  // error naming passphrases.
  for (const json& bad : {json("one"), json::array(), json::array({1})}) {
    const Result<json> reply = sealOlder("", "10", bad);
    ASSERT_FALSE(reply.ok()) << bad;
    EXPECT_NE(reply.error().find("passphrases"), std::string::npos) << reply.error();
  }
  ASSERT_TRUE(call("data_key_status").ok());
  // While the records are down, the keeper is rebuilt and the key file is overwritten with
  // DataKey{} in Base64. The records then come back locked, and sealing reports locked.
  restartRecords([&] {
    keeper = keyFileKeeper(root.path() / "config" / kDataKeyFileName);
    std::ofstream(root.path() / "config" / kDataKeyFileName, std::ios::trunc)
        << dataKeyBase64(DataKey{}) << "\n";
  });
  const Result<json> locked = sealOlder("", "10", json::array({"x"}));
  ASSERT_FALSE(locked.ok());
  EXPECT_NE(locked.error().find("locked"), std::string::npos) << locked.error();
}

}  // namespace
}  // namespace duzov::testing
