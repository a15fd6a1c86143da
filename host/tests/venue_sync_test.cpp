/*
 * Drives several VenueCounter instances of one venue against a shared Postgres server and checks
 * how their rows meet there. SetUp gives each test a fresh empty venue, and counter() builds
 * counters on it. Rows are written with put and moved either with catchUp or with the lower push
 * and pull of sync(). Counters are compared by rowsDigest and body, and the server is read on its
 * own connection through serverRows and setAsideCount. Tests that stop the server hold a
 * ServerBack so it starts again even when an assertion returns early, and the last test runs three
 * threads on a seed that can be replayed.
 */
#include "venue/venue_sync.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "postgres_server.hpp"
#include "venue/server_schema.hpp"
#include "venue/venue_rows.hpp"
#include "venue_counter.hpp"

namespace duzov::testing {
namespace {

class VenueSyncTest : public ::testing::Test {
 protected:
  // An ASSERT here ends the test before its body runs, so no test body ever sees a null server or
  // default settings.
  void SetUp() override {
    Result<PostgresServer*> started = sharedPostgres();
    ASSERT_TRUE(started.ok()) << started.error();
    server = started.value();
    Result<VenueSettings> fresh = server->emptyVenue("G1");
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    settings = fresh.value();
  }

  // A counter of this test's venue.
  std::unique_ptr<VenueCounter> counter(const std::string& code) {
    // Works on a copy so that setting counterCode leaves the fixture's settings unchanged for the
    // next counter, which keeps every counter on the same venue and server.
    VenueSettings own = settings;
    own.counterCode = code;
    return std::make_unique<VenueCounter>(own);
  }

  // The server's rows, read apart from any counter.
  std::vector<VenueRow> serverRows() {
    // Opens a connection that belongs to no counter, so the count reflects what the server
    // committed rather than any counter's local view.
    Result<std::unique_ptr<PgConnection>> admin = PgConnection::open(settings, 10);
    EXPECT_TRUE(admin.ok()) << (admin.ok() ? "" : admin.error());
    // The failure is already recorded by the EXPECT above; returning an empty list makes the
    // caller's size check fail as well, instead of dereferencing a failed result.
    if (!admin) return {};
    // Asks pullRows for up to 1000000 rows from 0, far more than any test here writes (at most
    // 1500), so one call returns the whole server.
    Result<std::vector<VenueRow>> rows = pullRows(*admin.value(), 0, 1000000);
    EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error());
    return rows.ok() ? rows.value() : std::vector<VenueRow>{};
  }

  // Unlike serverRows, a failed open or read quietly yields 0, so a test that expects 1 still
  // fails, only without the error text.
  std::size_t setAsideCount() {
    Result<std::unique_ptr<PgConnection>> admin = PgConnection::open(settings, 10);
    if (!admin) return 0;
    Result<std::vector<VenueRow>> rows = setAsideRows(*admin.value());
    return rows.ok() ? rows.value().size() : 0;
  }

  // Shared by every test through sharedPostgres, so a test that stops it must start it again
  // before it ends.
  PostgresServer* server = nullptr;
  VenueSettings settings;
};

// Starts the server again at the end of a test that stopped it, whatever the test did.
struct ServerBack {
  PostgresServer& server;
  explicit ServerBack(PostgresServer& stopped) : server(stopped) {}
  // Copying is deleted so that exactly one destructor restarts the server.
  ServerBack(const ServerBack&) = delete;
  ServerBack& operator=(const ServerBack&) = delete;
  // Runs on every exit from the enclosing block, including a failed ASSERT's early return. A
  // destructor cannot ASSERT, so a failed restart is recorded with ADD_FAILURE.
  ~ServerBack() {
    if (!server.startAgain().ok()) ADD_FAILURE() << "the server did not start again";
  }
};

// Each counter writes 40 transactions and, on i = 0, 10, 20 and 30, one expense: 44 rows each and
// 132 in all.
TEST_F(VenueSyncTest, ThreeCountersEndWithTheSameRows) {
  auto g1 = counter("G1");
  auto g2 = counter("G2");
  auto g3 = counter("G3");
  std::vector<VenueCounter*> all{g1.get(), g2.get(), g3.get()};
  for (std::size_t c = 0; c < all.size(); ++c) {
    for (int i = 0; i < 40; ++i) {
      const std::string id = "G" + std::to_string(c + 1) + "-" + std::to_string(i);
      all[c]->put("transaction", id, "ZK1:ticket " + id);
      if (i % 10 == 0) all[c]->put("expense", id, "AAECAwQFBgcICQ==");
    }
  }
  // Each counter also holds rows of its own that the venue never shares.
  g1->put("serial", "20261216", "40");
  // Two rounds are needed: in the first, G1 catches up before G2 and G3 have pushed, so it only
  // sees their rows in the second.
  for (VenueCounter* c : all) c->catchUp();
  for (VenueCounter* c : all) c->catchUp();
  const std::vector<std::string> expected = g1->sharedRows();
  // 3 × (40 + 4) = 132. G1's serial row would make 133, so this also shows that sharedRows leaves
  // it out.
  EXPECT_EQ(expected.size(), 3U * (40 + 4));
  for (VenueCounter* c : all) EXPECT_EQ(c->rowsDigest(), g1->rowsDigest());
  // G1's serial row never reaches G2, and the server holds only the 132 shared rows.
  EXPECT_EQ(g2->body("serial", "20261216"), std::nullopt);
  EXPECT_EQ(serverRows().size(), expected.size());
}

TEST_F(VenueSyncTest, RowsWrittenBeforeJoiningAreShared) {
  auto g1 = counter("G1");
  g1->put("transaction", "old", "ZK1:before the venue");
  g1->put("settings", "local", "ZK1:prices");
  // G2 is made only after G1's two puts, one of which is of kind settings.
  auto g2 = counter("G2");
  // G1 pushes first, so a single catchUp by G2 is enough to pull both rows.
  g1->catchUp();
  g2->catchUp();
  EXPECT_EQ(g2->body("transaction", "old"), "ZK1:before the venue");
  EXPECT_EQ(g2->body("settings", "local"), "ZK1:prices");
}

TEST_F(VenueSyncTest, APushWhoseAnswerWasLostIsTakenOnce) {
  auto g1 = counter("G1");
  // Five rows wait in G1's local ledger before any sync has run.
  for (int i = 0; i < 5; ++i) g1->put("commission", "c" + std::to_string(i), "ZK1:c");
  Result<std::int64_t> waiting = g1->sync().waitingCount();
  ASSERT_TRUE(waiting.ok());
  EXPECT_EQ(waiting.value(), 5);
  // The same rows reach the server by another way first, as if the counter's push had
  // committed but its answer never came back.
  {
    Result<std::unique_ptr<PgConnection>> direct = PgConnection::open(settings, 10);
    ASSERT_TRUE(direct.ok());
    // Reads G1's local file directly to get the same waiting rows the counter would push, up to
    // 100 of them.
    Result<std::unique_ptr<CounterLedger>> ledger = CounterLedger::open(g1->file());
    ASSERT_TRUE(ledger.ok());
    Result<std::vector<VenueRow>> rows = ledger.value()->waiting(100);
    ASSERT_TRUE(rows.ok());
    // The schema is ensured here because this connection reaches the server before G1 has caught
    // up even once.
    ASSERT_TRUE(ensureServerSchema(*direct.value()).ok());
    ASSERT_TRUE(pushRows(*direct.value(), "G1", rows.value()).ok());
  }
  // G1 now pushes rows the server already holds. The server must keep each of them once, and G1
  // must still clear them from its waiting count.
  g1->catchUp();
  EXPECT_EQ(serverRows().size(), 5U);
  EXPECT_EQ(g1->sync().waitingCount().value(), 0);
}

TEST_F(VenueSyncTest, AnAppendOnlyRowWithAnotherBodyIsSetAsideAndOverwritesNothing) {
  auto g1 = counter("G1");
  auto g2 = counter("G2");
  g1->put("transaction", "same-id", "ZK1:sold at G1");
  g2->put("transaction", "same-id", "ZK1:sold at G2");
  // G1's body reaches the server first. G2 then pushes the same transaction id with another body,
  // and the last G1 catchUp pulls whatever G2's round left on the server.
  g1->catchUp();
  g2->catchUp();
  g1->catchUp();
  EXPECT_EQ(g1->body("transaction", "same-id"), "ZK1:sold at G1");
  EXPECT_EQ(g2->body("transaction", "same-id"), "ZK1:sold at G2");
  // Each counter keeps its own body; the server holds the one row it took first and sets G2's row
  // aside.
  EXPECT_EQ(serverRows().size(), 1U);
  EXPECT_EQ(setAsideCount(), 1U);
  // A counter that joins later gets the body the server kept, which is G1's.
  auto g3 = counter("G3");
  g3->catchUp();
  EXPECT_EQ(g3->body("transaction", "same-id"), "ZK1:sold at G1");
}

struct VenueWideCase {
  const char* name;
  std::vector<int> pushOrder;  // counters (0, 1) in the order they push their prices
  // The settings body every counter, G3 included, must hold once all have caught up.
  const char* expected;
};

class VenueWideTest : public VenueSyncTest, public ::testing::WithParamInterface<VenueWideCase> {};

// Only G1 and G2 write the venue-wide settings row. Each pushes alone, in pushOrder, before anyone
// pulls, so the body pushed last is expected on all three counters.
TEST_P(VenueWideTest, TheRowTheServerTookLastWinsOnEveryCounter) {
  const VenueWideCase& c = GetParam();
  std::vector<std::unique_ptr<VenueCounter>> counters;
  counters.push_back(counter("G1"));
  counters.push_back(counter("G2"));
  counters.push_back(counter("G3"));
  counters[0]->put("settings", "local", "ZK1:prices of G1");
  counters[1]->put("settings", "local", "ZK1:prices of G2");
  for (const int who : c.pushOrder) {
    // Uses push rather than catchUp so that no pull happens between the two pushes.
    Result<std::int64_t> pushed = counters[who]->sync().push(100);
    ASSERT_TRUE(pushed.ok()) << pushed.error();
  }
  for (auto& each : counters) each->catchUp();
  for (auto& each : counters) EXPECT_EQ(each->body("settings", "local"), c.expected);
}

// The name callback gives each case its own suffix, for example .../G1ThenG2.
INSTANTIATE_TEST_SUITE_P(Orders, VenueWideTest,
                         ::testing::Values(VenueWideCase{"G1ThenG2", {0, 1}, "ZK1:prices of G2"},
                                           VenueWideCase{"G2ThenG1", {1, 0}, "ZK1:prices of G1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VenueSyncTest, ALocalChangeNotYetSentIsNotUndoneByAnOlderOneFromTheServer) {
  auto g1 = counter("G1");
  auto g2 = counter("G2");
  // G2's value is on the server before G1 writes anything.
  g2->put("settings", "local", "ZK1:older, from G2");
  g2->catchUp();
  g1->put("settings", "local", "ZK1:newer, from G1");
  // G1 pulls before it pushes. The older pulled value must not replace G1's newer local one that
  // has not been sent.
  ASSERT_TRUE(g1->sync().pull(100).ok());
  EXPECT_EQ(g1->body("settings", "local"), "ZK1:newer, from G1");
  g1->catchUp();
  g2->catchUp();
  // Once G1 has pushed, G2 takes G1's newer value over its own older one.
  EXPECT_EQ(g2->body("settings", "local"), "ZK1:newer, from G1");
}

TEST_F(VenueSyncTest, WritesMadeWhileTheServerIsAwayAllArriveWhenItIsBack) {
  auto g1 = counter("G1");
  auto g2 = counter("G2");
  g1->put("transaction", "before", "ZK1:before");
  // One row is on the server before it stops, so the end total is 1 + 20 + 20 = 41.
  g1->catchUp();
  {
    ASSERT_TRUE(server->stop("fast").ok());
    // Restarts the server when this block ends, even if an assertion below returns early.
    const ServerBack back{*server};
    for (int i = 0; i < 20; ++i) {
      g1->put("transaction", "g1-away-" + std::to_string(i), "ZK1:sold offline");
      g2->put("transaction", "g2-away-" + std::to_string(i), "ZK1:sold offline");
    }
    const Status refused = g1->sync().catchUp(100);
    ASSERT_FALSE(refused.ok());
    // The refusal must name the venue server it could not reach.
    EXPECT_NE(refused.error().find("venue server duzov@127.0.0.1"), std::string::npos)
        << refused.error();
    // Drops the connection that failed, so the catchUp after the restart starts on a new one.
    g1->sync().disconnect();
    Result<std::int64_t> waiting = g1->sync().waitingCount();
    ASSERT_TRUE(waiting.ok());
    // Only G1's 20 offline rows wait, because "before" was pushed before the stop.
    EXPECT_EQ(waiting.value(), 20);
  }
  // G1, then G2, then G1 again, so that G1 also picks up G2's offline rows.
  g1->catchUp();
  g2->catchUp();
  g1->catchUp();
  EXPECT_EQ(g1->rowsDigest(), g2->rowsDigest());
  EXPECT_EQ(g1->sharedRows().size(), 41U);
  EXPECT_EQ(serverRows().size(), 41U);
}

TEST_F(VenueSyncTest, AServerKilledInTheMiddleOfPushesLosesAndRepeatsNothing) {
  auto g1 = counter("G1");
  auto g2 = counter("G2");
  constexpr int kRows = 1500;
  RecordBatch sales;
  for (int i = 0; i < kRows; ++i) {
    RecordOp sale;
    sale.kind = "transaction";
    sale.id = "t" + std::to_string(i);
    sale.day = "2026-12-16";
    sale.body = "ZK1:ticket " + std::to_string(i);
    sales.push_back(sale);
  }
  // All 1500 rows go into G1's database with one apply rather than 1500 puts.
  ASSERT_TRUE(g1->database().apply(sales).ok());
  std::atomic<bool> pushing{true};
  std::int64_t pushedBeforeTheKill = 0;
  // pushedBeforeTheKill is written only by this thread and read only after join, which orders
  // those writes before the read.
  std::thread pusher([&] {
    for (;;) {
      Result<std::int64_t> pushed = g1->sync().push(20);
      // Either a failed push (the server gone) or a push of 0 rows (nothing left) ends the loop.
      if (!pushed || pushed.value() == 0) break;
      pushedBeforeTheKill += pushed.value();
    }
    pushing = false;
  });
  // Kill the server once some batches are in and the rest still waits.
  for (int tries = 0; tries < 2000 && pushing; ++tries) {
    Result<std::int64_t> waiting = g1->sync().waitingCount();
    if (waiting.ok() && waiting.value() < kRows - 100) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  {
    ASSERT_TRUE(server->stop("immediate").ok());
    const ServerBack back{*server};
    // The join happens while the server is still down, so the pusher's last push meets the stopped
    // server and not a restarted one.
    pusher.join();
  }
  // If every row got through before the kill, the test would prove nothing about an interrupted
  // push.
  EXPECT_LT(pushedBeforeTheKill, kRows) << "the kill came after the last push";
  g1->sync().disconnect();
  g1->catchUp();
  g2->catchUp();
  const std::vector<VenueRow> rows = serverRows();
  // 1500 rows with 1500 distinct counterSeq values: none lost and none taken twice, even for a
  // batch whose commit the kill may have cut.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kRows));
  std::set<std::int64_t> numbers;
  for (const VenueRow& row : rows) numbers.insert(row.counterSeq);
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(g2->rowsDigest(), g1->rowsDigest());
}

TEST_F(VenueSyncTest, ACounterBackFromAnOlderCopyDoesNotLoseItsNewWrites) {
  auto g1 = counter("G1");
  auto g2 = counter("G2");
  g1->put("transaction", "t1", "ZK1:one");
  g1->catchUp();  // the join: the outbox is made and t1 sent
  const TemporaryFolder kept;
  const std::filesystem::path copy = kept.path() / "older-copy.db";
  // VACUUM INTO is SQLite's statement for writing a copy of the open database to a new file. This
  // copy holds t1 and the joined state, but not t2 or t3.
  ASSERT_TRUE(g1->database().connection().execute("VACUUM INTO '" + copy.string() + "'").ok());
  g1->put("transaction", "t2", "ZK1:two");
  g1->put("transaction", "t3", "ZK1:three");
  g1->catchUp();
  // The older copy comes back as the counter's database, and the counter sells again.
  VenueSettings own = settings;
  own.counterCode = "G1";
  // G1 is released before the copy is opened, so only one G1 counter exists at a time.
  g1 = nullptr;
  // Opens the older copy as G1's database. It lacks t2 and t3, which the server already holds.
  auto restored = std::make_unique<VenueCounter>(own, copy);
  restored->put("transaction", "t4", "ZK1:four");
  restored->catchUp();
  g2->catchUp();
  EXPECT_EQ(g2->body("transaction", "t4"), "ZK1:four");
  // The restored counter gets t3 back from the server, and the server holds t1 to t4 once each, 4
  // rows.
  EXPECT_EQ(restored->body("transaction", "t3"), "ZK1:three");
  EXPECT_EQ(serverRows().size(), 4U);
}

// The seed of the interleavings: DUZOV_VENUE_SEED replays a run; otherwise a new one, printed.
unsigned interleavingSeed() {
  if (const char* given = std::getenv("DUZOV_VENUE_SEED")) {
    // Reads in base 10. A value that does not read gives 0, which is still a seed that can be
    // replayed.
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

// Three counters, each on a thread of its own, write, push and pull in a random order with
// random batch sizes, so pushes of different counters overlap on the server. Whatever the
// order, every ticket is on the server exactly once, every counter ends with every ticket, and
// every counter holds the venue-wide row the server took last.
TEST_F(VenueSyncTest, AnyInterleavingDeliversEveryRowExactlyOnce) {
  const unsigned seed = interleavingSeed();
  // The seed is printed and added to every failure's trace, so a failing run can be replayed
  // through the environment variable.
  std::cout << "venue interleavings: DUZOV_VENUE_SEED=" << seed << "\n";
  SCOPED_TRACE("DUZOV_VENUE_SEED=" + std::to_string(seed));
  std::vector<std::unique_ptr<VenueCounter>> counters;
  for (const char* code : {"G1", "G2", "G3"}) counters.push_back(counter(code));
  std::vector<int> tickets(counters.size(), 0);
  std::vector<std::string> failures(counters.size());
  std::vector<std::thread> threads;
  for (std::size_t c = 0; c < counters.size(); ++c) {
    threads.emplace_back([&, c] {
      // Each thread seeds with seed + c, so the three streams differ but all follow from the one
      // printed seed.
      std::mt19937 random(seed + static_cast<unsigned>(c));
      VenueCounter& self = *counters[c];
      // 250 steps, unless the thread stops at its first failed push or pull.
      for (int step = 0; step < 250 && failures[c].empty(); ++step) {
        // A choice of 0–4 (half the steps) writes a new ticket, 5 rewrites the venue-wide settings
        // row, 6–7 pushes and 8–9 pulls, each with a batch of 1 to 12 rows.
        const auto choice = random() % 10;
        if (choice < 5) {
          const std::string id =
              self.sync().settings().counterCode + "-" + std::to_string(tickets[c]++);
          self.put("transaction", id, "ZK1:" + id);
        } else if (choice == 5) {
          self.put("settings", "local", "ZK1:prices " + std::to_string(random() % 1000));
        } else if (choice < 8) {
          Result<std::int64_t> pushed =
              self.sync().push(1 + static_cast<std::int64_t>(random() % 12));
          if (!pushed) failures[c] = pushed.error();
        } else {
          Result<std::int64_t> pulled =
              self.sync().pull(1 + static_cast<std::int64_t>(random() % 12));
          if (!pulled) failures[c] = pulled.error();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Failures are stored per thread, since an ASSERT inside a thread cannot end the test.
  for (const std::string& failure : failures) ASSERT_EQ(failure, "");
  for (auto& each : counters) each->catchUp();
  for (auto& each : counters) each->catchUp();

  const std::vector<VenueRow> rows = serverRows();
  std::set<std::string> ticketIds;
  std::string newestPrices;
  // The last settings row in the order pullRows returns is taken as the one the server took last.
  for (const VenueRow& row : rows) {
    if (row.kind == "transaction") {
      EXPECT_TRUE(ticketIds.insert(row.id).second) << row.id << " twice";
    }
    if (row.kind == "settings") newestPrices = row.body;
  }
  // Every ticket the three threads wrote, as counted by tickets, is on the server, and the insert
  // check above caught any that appeared twice.
  EXPECT_EQ(ticketIds.size(), static_cast<std::size_t>(tickets[0] + tickets[1] + tickets[2]));
  for (auto& each : counters) {
    EXPECT_EQ(each->rowsDigest(), counters[0]->rowsDigest());
    // value_or("") covers a run where no thread wrote settings, in which case newestPrices is also
    // empty.
    EXPECT_EQ(each->body("settings", "local").value_or(""), newestPrices);
  }
}

}  // namespace
}  // namespace duzov::testing
