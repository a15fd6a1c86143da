/*
 * Checks the counter's side of a venue against a real record database file, with no server
 * involved. The fixture opens the database, and join() opens the ledger over that same file.
 * waiting() turns the outbox into "seq kind/id body" strings. Each test writes through the
 * database's apply and then checks four things: what the ledger queued, how pulled rows are
 * applied, how queued numbers move above the server's, and how a restore blocks serials until it
 * is settled. Writes made before join() reach the outbox only through the join itself.
 */
#include "venue/counter_ledger.hpp"

#include <gtest/gtest.h>

#include "records/record_database.hpp"
#include "test_host.hpp"
#include "venue/venue_membership.hpp"
#include "venue/venue_sync.hpp"

namespace duzov::testing {
namespace {

// Builds a write with a fixed day and creation time, so only kind, id and body differ between
// writes; its expect guard is left unset, so the write applies whatever the row currently holds.
RecordOp sale(const std::string& kind, const std::string& id, const std::string& body) {
  RecordOp op;
  op.kind = kind;
  op.id = id;
  op.day = "2026-12-16";
  op.created = "2026-12-16T10:00:00Z";
  op.body = body;
  return op;
}

// Builds a row as the server would return it. The same number fills both numeric fields, so
// pulled(11, ...) carries 11 in each, and after rows 7 to 11 position() reports 11.
VenueRow pulled(std::int64_t serverSeq, const std::string& kind, const std::string& id,
                const std::string& body) {
  return VenueRow{"G9", serverSeq, kind, id, "2026-12-16", "2026-12-16T11:00:00Z", body, serverSeq};
}

// The counter's side of a venue without any server: what the outbox holds after the record
// database's own writes, and what applying pulled rows does to the rows.
class CounterLedgerTest : public ::testing::Test {
 protected:
  // Throws rather than asserting, so a database that cannot be opened stops the test before any
  // write.
  CounterLedgerTest() {
    auto opened = RecordDatabase::open(file);
    if (!opened) throw std::runtime_error(opened.error());
    db = std::move(opened.value());
  }

  // A failed ASSERT here ends only this helper, but the test is still marked failed and the error
  // text is shown.
  void apply(const RecordBatch& batch) {
    const Status applied = db->apply(batch);
    ASSERT_TRUE(applied.ok()) << applied.error();
  }

  // Each call opens a new ledger over the same file and replaces the previous one, so calling it
  // twice shows what a second opening finds.
  CounterLedger& join() {
    auto opened = CounterLedger::open(file);
    if (!opened) throw std::runtime_error(opened.error());
    ledger = std::move(opened.value());
    return *ledger;
  }

  // The waiting writes as "seq kind/id body".
  std::vector<std::string> waiting() {
    // The limit of 1000 is far above any test's queue, so every waiting row is listed; on failure
    // the EXPECT records the error and an empty list comes back.
    Result<std::vector<VenueRow>> rows = ledger->waiting(1000);
    EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error());
    std::vector<std::string> shown;
    if (!rows) return shown;
    for (const VenueRow& row : rows.value()) {
      shown.push_back(std::to_string(row.counterSeq) + " " + row.kind + "/" + row.id + " " +
                      row.body);
    }
    return shown;
  }

  TemporaryFolder folder;
  // Declared after folder, so the folder exists before the path inside it is formed; the database
  // and the ledger both open this one file.
  fs::path file = folder.path() / "morvane-records.db";
  std::unique_ptr<RecordDatabase> db;
  std::unique_ptr<CounterLedger> ledger;
};

// Before any join the schema holds no table whose name begins with "venue", so the count is 0.
TEST_F(CounterLedgerTest, ADatabaseThatNeverJoinedHasNoVenueTables) {
  apply({sale("transaction", "t1", "ZK1:a")});
  Result<std::int64_t> venueTables =
      db->connection().queryInteger("SELECT count(*) FROM sqlite_schema WHERE name LIKE 'venue%'");
  ASSERT_TRUE(venueTables.ok());
  EXPECT_EQ(venueTables.value(), 0);
}

// Of five kinds already held, only settings, transaction and expense are queued, numbered 1 to 3
// in write order. The serial and day_total rows are skipped without leaving a gap in the numbers.
TEST_F(CounterLedgerTest, JoiningQueuesTheSharedRowsAlreadyHeldOnceInTheirOrder) {
  apply({sale("settings", "local", "ZK1:prices"), sale("serial", "20261216", "3"),
         sale("transaction", "t1", "ZK1:one"), sale("day_total", "20261216", "ZK1:totals"),
         sale("expense", "e1", "AAECAwQFBgcICQ==")});
  join();
  const std::vector<std::string> expected{"1 settings/local ZK1:prices", "2 transaction/t1 ZK1:one",
                                          "3 expense/e1 AAECAwQFBgcICQ=="};
  EXPECT_EQ(waiting(), expected);
  join();  // the second opening finds the tables and queues nothing again
  EXPECT_EQ(waiting(), expected);
}

TEST_F(CounterLedgerTest, AWriteOfASharedKindIsQueuedInItsOwnTransaction) {
  join();
  apply({sale("transaction", "t1", "ZK1:one"), sale("serial", "20261216", "1")});
  // A batch that fails on its guard leaves nothing, in the rows or in the outbox.
  RecordOp guarded = sale("transaction", "t2", "ZK1:two");
  guarded.expect.emplace("ZK1:not there");
  // The commission write in the failed batch is not queued either, which is why the numbers below
  // run 1, 2, 3 with no gap.
  EXPECT_FALSE(db->apply({sale("commission", "c1", "ZK1:c"), guarded}).ok());
  // The same body written again is no change to send; another body is.
  apply({sale("transaction", "t1", "ZK1:one")});
  apply({sale("settings", "local", "ZK1:prices 1")});
  apply({sale("settings", "local", "ZK1:prices 2")});
  EXPECT_EQ(waiting(),
            (std::vector<std::string>{"1 transaction/t1 ZK1:one", "2 settings/local ZK1:prices 1",
                                      "3 settings/local ZK1:prices 2"}));
  // sent(2) drops rows numbered up to 2, leaving only 3; the next write then gets 4, so numbers
  // are not reused after sending.
  ASSERT_TRUE(ledger->sent(2).ok());
  EXPECT_EQ(waiting(), (std::vector<std::string>{"3 settings/local ZK1:prices 2"}));
  apply({sale("expense", "e1", "ZK1:e")});
  EXPECT_EQ(waiting().back(), "4 expense/e1 ZK1:e");
}

// Rows pulled from the server are applied by kind. A transaction the counter does not hold is
// added, and its own transaction "mine" is kept even though it was already sent. Settings stay
// local while the counter's own write is still waiting, messaging is taken, and a serial is not
// applied. Pulled rows are never queued for sending.
TEST_F(CounterLedgerTest, PulledRowsAreAppliedByTheirKindsRuleAndNotSentBack) {
  join();
  apply({sale("transaction", "mine", "ZK1:sold here")});
  ASSERT_TRUE(ledger->sent(1).ok());
  apply({sale("settings", "local", "ZK1:prices typed here")});
  Result<DatabaseStamp> before = db->stamp();
  ASSERT_TRUE(before.ok());

  const Status applied =
      ledger->applyPulled("venue-a", {pulled(7, "transaction", "theirs", "ZK1:sold there"),
                                      pulled(8, "transaction", "mine", "ZK1:another body"),
                                      pulled(9, "settings", "local", "ZK1:older prices"),
                                      pulled(10, "messaging", "sms", "ZK1:sms"),
                                      pulled(11, "serial", "20261216", "9")});
  ASSERT_TRUE(applied.ok()) << applied.error();

  EXPECT_EQ(db->read("transaction", "theirs").value(), "ZK1:sold there");
  EXPECT_EQ(db->read("transaction", "mine").value(), "ZK1:sold here");
  EXPECT_EQ(db->read("settings", "local").value(), "ZK1:prices typed here");
  EXPECT_EQ(db->read("messaging", "sms").value(), "ZK1:sms");
  EXPECT_EQ(db->read("serial", "20261216").value(), std::nullopt);
  EXPECT_EQ(waiting(), (std::vector<std::string>{"2 settings/local ZK1:prices typed here"}));
  // The position is kept per venue name: "venue-a" reaches 11, the highest pulled number, while a
  // name never pulled from reads 0.
  EXPECT_EQ(ledger->position("venue-a").value(), 11);
  EXPECT_EQ(ledger->position("venue-b").value(), 0);
  EXPECT_GT(db->stamp().value().generation, before.value().generation);

  // Once its own write is sent, a venue-wide row from the server replaces it.
  ASSERT_TRUE(ledger->sent(2).ok());
  ASSERT_TRUE(ledger->applyPulled("venue-a", {pulled(12, "settings", "local", "ZK1:newest")}).ok());
  EXPECT_EQ(db->read("settings", "local").value(), "ZK1:newest");
  EXPECT_EQ(ledger->position("venue-a").value(), 12);
}

// moveAbove(5) renumbers waiting rows 1 and 2 to 6 and 7, returns true and leaves a restore
// unsettled. The next write takes 8, and later calls with 5 or 7 change nothing and return false.
TEST_F(CounterLedgerTest, WritesWaitingAfterAnOlderCopyMoveAboveTheServersNumbers) {
  join();
  apply({sale("transaction", "t1", "ZK1:one"), sale("transaction", "t2", "ZK1:two")});
  // The server holds numbers up to 5 from this counter's history beyond the copy.
  Result<bool> moved = ledger->moveAbove(5);
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_TRUE(moved.value()) << "the database was behind the server";
  EXPECT_EQ(ledger->unsettledRestore().value(), 1) << "it catches up before it sells";
  apply({sale("transaction", "t3", "ZK1:three")});
  EXPECT_EQ(waiting(),
            (std::vector<std::string>{"6 transaction/t1 ZK1:one", "7 transaction/t2 ZK1:two",
                                      "8 transaction/t3 ZK1:three"}));
  // Numbers above the server's stay as they are.
  EXPECT_FALSE(ledger->moveAbove(5).value());
  EXPECT_FALSE(ledger->moveAbove(7).value());
  EXPECT_EQ(ledger->unsettledRestore().value(), 1);
  EXPECT_EQ(waiting().front(), "6 transaction/t1 ZK1:one");
}

TEST_F(CounterLedgerTest, ARestoreIntoAJoinedDatabaseWorksAndSendsWhatItBroughtBack) {
  apply({sale("transaction", "t1", "ZK1:one")});
  const TemporaryFolder kept;
  const fs::path backup = kept.path() / "backup.db";
  // VACUUM INTO writes a standalone copy of the database as it is now, holding t1 only and made
  // before any venue table exists.
  ASSERT_TRUE(db->connection().execute("VACUUM INTO '" + backup.string() + "'").ok());
  join();
  ASSERT_TRUE(ledger->sent(1).ok());
  apply({sale("transaction", "t2", "ZK1:two")});
  ASSERT_TRUE(ledger->sent(2).ok());
  // Putting back only the transaction kind removes t2 and queues the restored t1 again under the
  // next number, 3, even though t1 was sent as 1.
  const Status restored = db->replaceKinds(backup, {"transaction"});
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(db->read("transaction", "t2").value(), std::nullopt);
  EXPECT_EQ(waiting(), (std::vector<std::string>{"3 transaction/t1 ZK1:one"}));
}

TEST_F(CounterLedgerTest, AfterARestoreNoSerialIsWrittenUntilTheCounterHasCaughtUp) {
  // A restore before the join is no restore the venue has to catch up with.
  ASSERT_TRUE(db->markRestored().ok());
  join();
  // The refusal text is built from these connection settings; the error below must contain both
  // that text and the user@host:port/database form.
  VenueSettings venue{"venue.lan", "5432", "venue", "o'neil", "", "G1"};
  const std::string refusal = restoredSaleRefusal(venue);
  ASSERT_TRUE(ledger->guardSales(refusal).ok());
  EXPECT_EQ(ledger->unsettledRestore().value(), std::nullopt);
  apply({sale("serial", "20261216", "ZK1:2"), sale("transaction", "t2", "ZK1:two")});

  ASSERT_TRUE(db->markRestored().ok());
  // Each restore marked after joining leaves a higher unsettled number: 2 here, 3 after the next
  // mark.
  EXPECT_EQ(ledger->unsettledRestore().value(), 2);
  const Status refused =
      db->apply({sale("transaction", "t3", "ZK1:three"), sale("serial", "20261216", "ZK1:3")});
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find(refusal), std::string::npos) << refused.error();
  EXPECT_NE(refused.error().find("o'neil@venue.lan:5432/venue"), std::string::npos);
  EXPECT_EQ(db->read("transaction", "t3").value(), std::nullopt) << "nothing of the sale stays";
  EXPECT_EQ(db->read("serial", "20261216").value(), "ZK1:2");
  // A write that draws no serial still goes through while the restore is unsettled.
  apply({sale("commission", "c1", "ZK1:no number drawn")});

  // Settling an earlier restore than the last one takes no sale.
  ASSERT_TRUE(db->markRestored().ok());
  // Settling 2 while 3 is the latest mark leaves 3 unsettled, so serial writes stay refused.
  ASSERT_TRUE(ledger->settleRestore(2).ok());
  EXPECT_EQ(ledger->unsettledRestore().value(), 3);
  EXPECT_FALSE(db->apply({sale("serial", "20261216", "ZK1:3")}).ok());

  ASSERT_TRUE(ledger->settleRestore(3).ok());
  EXPECT_EQ(ledger->unsettledRestore().value(), std::nullopt);
  EXPECT_EQ(db->read("serial", "20261216").value(), std::nullopt)
      << "a serial older than the tickets held goes";
  EXPECT_EQ(db->read("transaction", "t2").value(), "ZK1:two");
  apply({sale("serial", "20261216", "ZK1:3")});
}

// After the ledger is dropped and the membership ended, marking a restore no longer blocks a
// serial write, even though sales were guarded while the counter was joined.
TEST_F(CounterLedgerTest, ACounterThatLeftTheVenueSellsAfterARestore) {
  join();
  ASSERT_TRUE(ledger->guardSales("not caught up").ok());
  ledger = nullptr;
  ASSERT_TRUE(endMembership(file).ok());
  ASSERT_TRUE(db->markRestored().ok());
  apply({sale("serial", "20261216", "ZK1:1")});
}

}  // namespace
}  // namespace duzov::testing
