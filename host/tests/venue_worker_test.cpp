/*
 * Runs a VenueWorker in the background over G1's or G2's file and watches the VenueStatusBoard it
 * reports to, while the other counter is driven by hand through sync(). SetUp gives each test a
 * fresh venue and the two counters G1 and G2. The worker is built with kQuick so that its state
 * changes appear well within the 60 s that eventually() polls for. The tests cover the connected
 * state, the count of pulled rows, an offline period with the server stopped, and a wrong
 * password.
 */
#include "venue/venue_worker.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "base/wall_clock.hpp"
#include "postgres_server.hpp"
#include "venue_counter.hpp"

namespace duzov::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(60);

// Waits until `done` holds, giving up after kPatience.
bool eventually(const std::function<bool()>& done) {
  // Polls every 20 ms against the steady clock, so changes to the wall clock neither shorten nor
  // stretch the wait.
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class VenueWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<PostgresServer*> started = sharedPostgres();
    ASSERT_TRUE(started.ok()) << started.error();
    server = started.value();
    Result<VenueSettings> fresh = server->emptyVenue("G1");
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    settings = fresh.value();
    g1 = std::make_unique<VenueCounter>(settings);
    VenueSettings other = settings;
    other.counterCode = "G2";
    g2 = std::make_unique<VenueCounter>(other);
  }

  // G2 pulls until it holds the row.
  bool reachesG2(const std::string& id) {
    return eventually([&] {
      const Status pulled = g2->sync().catchUp(100);
      // A failed round drops its connection so the next poll reconnects, which matters right after
      // the server comes back.
      if (!pulled) g2->sync().disconnect();
      return pulled.ok() && g2->body("transaction", id).has_value();
    });
  }

  // Short timings passed in VenueTiming's field order, so the worker's rounds and state changes
  // show up well within kPatience.
  static constexpr VenueTiming kQuick{std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                                      std::chrono::milliseconds(400), 100, 2};

  PostgresServer* server = nullptr;
  VenueSettings settings;
  std::unique_ptr<VenueCounter> g1;
  std::unique_ptr<VenueCounter> g2;
};

TEST_F(VenueWorkerTest, ASaleReachesTheOtherCounterAndTheBoardSaysConnected) {
  VenueStatusBoard board(serverName(settings), "G1");
  // Before any worker exists, the board reads connecting.
  EXPECT_EQ(board.toJson()["state"], "connecting");
  const VenueWorker worker(settings, g1->file(), board, kQuick);
  g1->put("transaction", "sold", "ZK1:sold at G1");
  EXPECT_TRUE(reachesG2("sold"));
  EXPECT_TRUE(eventually([&] {
    const VenueStatus now = board.status();
    return now.state == VenueStatus::State::connected && now.waiting == 0;
  }));
  const json shown = board.toJson();
  EXPECT_EQ(shown["counter"], "G1");
  // Both stay null while the worker is connected and nothing has failed.
  EXPECT_EQ(shown["offlineSince"], nullptr);
  EXPECT_EQ(shown["problem"], nullptr);
}

// Here the board belongs to G2's worker. It pulls three G1 rows and later a fourth, and G2's own
// row coming back must not raise the count.
TEST_F(VenueWorkerTest, TheBoardCountsTheOtherCountersRowsTakenNotItsOwnComingBack) {
  VenueSettings g2Settings = settings;
  g2Settings.counterCode = "G2";
  VenueStatusBoard board(serverName(g2Settings), "G2");
  const VenueWorker worker(g2Settings, g2->file(), board, kQuick);
  g2->put("transaction", "own", "ZK1:sold at G2");
  for (int i = 0; i < 3; ++i) g1->put("transaction", "g1-" + std::to_string(i), "ZK1:sold at G1");
  ASSERT_TRUE(g1->sync().catchUp(100).ok());
  EXPECT_TRUE(eventually([&] { return board.status().pulled == 3; })) << board.status().pulled;
  // Once nothing waits, the round that pushed G2's own row has pulled it back as well.
  ASSERT_TRUE(eventually([&] { return board.status().waiting == 0; }));
  g1->put("transaction", "g1-last", "ZK1:sold at G1");
  ASSERT_TRUE(g1->sync().catchUp(100).ok());
  EXPECT_TRUE(eventually([&] { return g2->body("transaction", "g1-last").has_value(); }));
  // The JSON view must agree with the status: 3 + 1 = 4 pulled.
  EXPECT_TRUE(eventually([&] { return board.toJson()["pulled"] == 4; })) << board.toJson().dump();
}

TEST_F(VenueWorkerTest, WhileTheServerIsAwayTheBoardSaysSinceWhenAndHowManyWait) {
  VenueStatusBoard board(serverName(settings), "G1");
  const VenueWorker worker(settings, g1->file(), board, kQuick);
  ASSERT_TRUE(eventually([&] { return board.status().state == VenueStatus::State::connected; }));
  const std::int64_t beforeStop = nowMilliseconds();
  ASSERT_TRUE(server->stop("fast").ok());
  for (int i = 0; i < 3; ++i) g1->put("transaction", "away" + std::to_string(i), "ZK1:offline");
  // The result is kept and asserted only after startAgain, so a failed wait does not leave the
  // shared server stopped for later tests.
  const bool offline = eventually([&] {
    const VenueStatus now = board.status();
    return now.state == VenueStatus::State::offline && now.waiting == 3;
  });
  const VenueStatus away = board.status();
  ASSERT_TRUE(server->startAgain().ok());
  ASSERT_TRUE(offline);
  ASSERT_TRUE(away.offlineSince.has_value());
  // offlineSince is no earlier than the moment just before the server was stopped.
  EXPECT_GE(*away.offlineSince, beforeStop);
  EXPECT_NE(away.problem.find("venue server duzov@127.0.0.1"), std::string::npos) << away.problem;

  EXPECT_TRUE(eventually([&] {
    const VenueStatus now = board.status();
    return now.state == VenueStatus::State::connected && now.waiting == 0;
  }));
  // Coming back clears offlineSince as well as the waiting rows.
  EXPECT_EQ(board.status().offlineSince, std::nullopt);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(reachesG2("away" + std::to_string(i)));
}

TEST_F(VenueWorkerTest, AWrongPasswordIsShownAsTheProblem) {
  VenueSettings wrong = settings;
  wrong.password = "not the password";
  VenueStatusBoard board(serverName(wrong), "G1");
  const VenueWorker worker(wrong, g1->file(), board, kQuick);
  ASSERT_TRUE(eventually([&] { return board.status().state == VenueStatus::State::offline; }));
  // The server's own authentication message must reach the board as the problem.
  EXPECT_NE(board.status().problem.find("password authentication failed"), std::string::npos)
      << board.status().problem;
}

}  // namespace
}  // namespace duzov::testing
