/*
 * Tests the venue commands a host answers: the status board's JSON, a counter in no venue, and two
 * counters that create and join one venue on a shared PostgreSQL server. VenueMembershipTest's
 * SetUp asks that server for an empty venue and builds two hosts, each over its own temporary
 * folder. Its helpers build the create and join arguments, sell one ticket through record_write
 * and read it back. Rows reach the other counter through a background worker, so tests poll with
 * eventually or statusWhen instead of checking once. Tests whose cases each need a fresh venue and
 * fresh hosts call SetUp again for every case.
 */
#include "venue/venue_commands.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "postgres_server.hpp"
#include "test_host.hpp"
#include "venue/venue_status_board.hpp"
#include "venue_host.hpp"

namespace duzov::testing {
namespace {

// The second offline call keeps offlineSince at 1000 from the first, but takes its waiting counts
// (38, 31) and its problem text, as the expected JSON shows.
TEST(VenueStatusBoard, KeepsTheFirstFailureWhileTheServerStaysAway) {
  VenueStatusBoard board("duzov@venue.lan:5432/venue", "G2");
  board.pulledRows(12);
  board.offline(1000, 37, 30, "venue server duzov@venue.lan:5432/venue: connection refused");
  board.offline(5000, 38, 31, "venue server duzov@venue.lan:5432/venue: timeout expired");
  EXPECT_EQ(board.toJson(),
            (json{{"state", "offline"},
                  {"server", "duzov@venue.lan:5432/venue"},
                  {"counter", "G2"},
                  {"offlineSince", 1000},
                  {"waiting", 38},
                  {"waitingTickets", 31},
                  {"problem", "venue server duzov@venue.lan:5432/venue: timeout expired"},
                  {"pulled", 12}}));
  // Going back to connected drops offlineSince and problem to null, while pulled stays 12 from
  // before the failure.
  board.connected(0, 0);
  const json back = board.toJson();
  EXPECT_EQ(back["state"], "connected");
  EXPECT_EQ(back["pulled"], 12) << "the rows taken stay counted whatever the connection does";
  EXPECT_EQ(back["offlineSince"], nullptr);
  EXPECT_EQ(back["problem"], nullptr);
}

class VenueCommandsTest : public HostTest {};

// A host that never created or joined a venue reports only the state, with no server, counter or
// counts.
TEST_F(VenueCommandsTest, ACounterInNoVenueIsAlone) {
  Result<json> status = call("venue_status");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value(), (json{{"state", "alone"}}));
}

// Two counters of one venue, each a host over a folder of its own, on this program's server.
class VenueMembershipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hosts of a case before go first: a worker left running would make the emptied venue
    // again.
    first.reset();
    second.reset();
    Result<PostgresServer*> server = sharedPostgres();
    ASSERT_TRUE(server.ok()) << server.error();
    server_ = server.value();
    // settings_ then feeds every connection the helpers build, so each test starts on an empty
    // venue.
    Result<VenueSettings> venue = server_->emptyVenue("G1");
    ASSERT_TRUE(venue.ok()) << venue.error();
    settings_ = venue.value();
    firstFolder = std::make_unique<TemporaryFolder>();
    secondFolder = std::make_unique<TemporaryFolder>();
    first = std::make_unique<VenueHost>(firstFolder->path());
    second = std::make_unique<VenueHost>(secondFolder->path());
  }

  // Arguments for venue_create; every field except the counter code comes from the empty venue's
  // settings.
  json connection(const std::string& counter) const {
    return json{{"host", settings_.host},         {"port", settings_.port},
                {"database", settings_.database}, {"user", settings_.user},
                {"password", settings_.password}, {"counter", counter}};
  }
  // Arguments for venue_join: the connection plus the recovery key that decides whose data key the
  // joiner takes.
  json joining(const std::string& counter, const std::string& recoveryKey) const {
    json args = connection(counter);
    args["recoveryKey"] = recoveryKey;
    return args;
  }

  void createOnFirst() {
    Result<json> made = first->call("venue_create", connection("G1"));
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_EQ(made.value()["counter"], "G1");
    EXPECT_EQ(made.value()["server"], serverName(settings_));
  }
  // Uses EXPECT, not ASSERT, because gtest's ASSERT can only return from a void function. On
  // failure it returns an empty key, which the join then refuses.
  std::string firstRecoveryKey() {
    Result<json> key = first->call("data_key_recovery");
    EXPECT_TRUE(key.ok()) << (key.ok() ? "" : key.error());
    return key.ok() ? key.value().get<std::string>() : "";
  }
  void joinSecond() {
    Result<json> joined = second->call("venue_join", joining("G2", firstRecoveryKey()));
    ASSERT_TRUE(joined.ok()) << joined.error();
    EXPECT_EQ(joined.value()["counter"], "G2");
  }
  // The default day is the one the per-counter ticket counts are asked for later, so sales made
  // without a day are counted there.
  static void sell(VenueHost& host, const std::string& id, const std::string& day = "2026-12-16") {
    Result<json> written = host.call(
        "record_write",
        {{"batch", json::array({putOp("transaction", id, day, "sealed ticket " + id)}).dump()}});
    ASSERT_TRUE(written.ok()) << written.error();
  }
  // True only when the read succeeds and finds a row; a missing row reads as null.
  static bool holds(VenueHost& host, const std::string& id) {
    Result<json> read = host.call("record_read", {{"kind", "transaction"}, {"id", id}});
    return read.ok() && !read.value().is_null();
  }
  // Polls every 50 ms for up to one minute, about 1200 tries, and returns false if the condition
  // never held.
  static bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  PostgresServer* server_ = nullptr;
  VenueSettings settings_;
  std::unique_ptr<TemporaryFolder> firstFolder;
  std::unique_ptr<TemporaryFolder> secondFolder;
  std::unique_ptr<VenueHost> first;
  std::unique_ptr<VenueHost> second;
};

TEST_F(VenueMembershipTest, ASecondCounterJoinsWithTheRecoveryKeyAndTheCountersShareTheirRows) {
  // Sold before any venue exists, so the last check shows older rows are pushed too.
  sell(*first, "before-the-venue");
  createOnFirst();
  joinSecond();
  EXPECT_EQ(second->call("data_key").value(), first->call("data_key").value())
      << "the joining counter seals under the venue's key";

  sell(*first, "from-g1");
  sell(*second, "from-g2");
  EXPECT_TRUE(eventually([&] { return holds(*second, "from-g1"); }));
  EXPECT_TRUE(eventually([&] { return holds(*first, "from-g2"); }));
  EXPECT_TRUE(eventually([&] { return holds(*second, "before-the-venue"); }))
      << "the first counter's older rows are the venue's too";

  Result<json> counters = second->call("venue_counters", {{"day", "2026-12-16"}});
  ASSERT_TRUE(counters.ok()) << counters.error();
  const json& list = counters.value()["counters"];
  ASSERT_EQ(list.size(), 2u) << counters.value().dump();
  EXPECT_EQ(list[0]["counter"], "G1");
  // G1 sold two tickets, before-the-venue and from-g1, while G2 sold only from-g2, so the counts
  // are 2 and 1.
  EXPECT_EQ(list[0]["tickets"], 2);
  EXPECT_EQ(list[0]["thisCounter"], false);
  EXPECT_TRUE(list[0]["lastContact"].is_number());
  EXPECT_EQ(list[1]["counter"], "G2");
  EXPECT_EQ(list[1]["tickets"], 1);
  EXPECT_EQ(list[1]["thisCounter"], true);
  Result<json> otherDay = first->call("venue_counters", {{"day", "2026-12-17"}});
  ASSERT_TRUE(otherDay.ok()) << otherDay.error();
  // Nothing was sold on the other day, so G1 is listed with zero tickets.
  EXPECT_EQ(otherDay.value()["counters"][0]["tickets"], 0);

  // Waits until the worker has pushed everything, so no ticket is still waiting.
  const json connected = first->statusWhen(
      [](const json& s) { return s["state"] == "connected" && s["waiting"] == 0; });
  EXPECT_EQ(connected["waitingTickets"], 0);
}

TEST_F(VenueMembershipTest, ARowWhoseIdTheServerHoldsWithAnotherBodyIsNamedAsKeptAside) {
  createOnFirst();
  joinSecond();
  Result<json> none = second->call("venue_set_aside");
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_EQ(none.value(), (json{{"total", 0}, {"rows", json::array()}}));

  sell(*first, "clash");
  ASSERT_TRUE(eventually([&] { return holds(*second, "clash"); }));
  // The second counter rewrites an id the server already holds, with another day and body, so its
  // push clashes.
  Result<json> rewritten = second->call(
      "record_write",
      {{"batch",
        json::array({putOp("transaction", "clash", "2026-12-15", "another body")}).dump()}});
  ASSERT_TRUE(rewritten.ok()) << rewritten.error();
  // The status tells what waited at the sync's last round, which may have come before the
  // rewrite: the server is asked until it has set the row aside.
  Result<json> aside = Error{"not asked"};
  // Polled because the status only reports what waited at the sync's last round; the first counter
  // asks until the server lists one set-aside row.
  ASSERT_TRUE(eventually([&] {
    aside = first->call("venue_set_aside");
    return aside.ok() && aside.value()["total"] == 1;
  })) << (aside.ok() ? aside.value().dump() : aside.error());
  EXPECT_EQ(aside.value()["total"], 1) << aside.value().dump();
  ASSERT_EQ(aside.value()["rows"].size(), 1u) << aside.value().dump();
  const json& row = aside.value()["rows"][0];
  EXPECT_EQ(row["counter"], "G2");
  EXPECT_EQ(row["kind"], "transaction");
  EXPECT_EQ(row["id"], "clash");
  EXPECT_EQ(row["day"], "2026-12-15");
  EXPECT_TRUE(row["noticed"].is_number());
  // The first counter's copy keeps the body it sold; the clashing rewrite does not replace it.
  Result<json> kept = first->call("record_read", {{"kind", "transaction"}, {"id", "clash"}});
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_NE(kept.value().dump().find("sealed ticket clash"), std::string::npos)
      << "the first body stays in the books: " << kept.value().dump();
}

// One refused create or join case; text is a substring the error must contain.
struct Refusal {
  const char* what;
  const char* command;  // venue_create or venue_join, on the second counter
  bool venueMade;       // the first counter made the venue before
  bool secondSold;      // the second counter sold a ticket of its own before
  // Changes the arguments; `ownKey` is the second counter's own recovery key.
  std::function<void(json& args, const std::string& ownKey)> change;
  const char* text;
};

TEST_F(VenueMembershipTest, EachRefusalSaysWhyAndChangesNothing) {
  // A change that leaves the built arguments as they are.
  const auto same = [](json&, const std::string&) {};
  const std::vector<Refusal> refusals{
      {"a wrong password", "venue_create", false, false,
       [](json& a, const std::string&) { a["password"] = "not-the-password"; },
       "refused the password for user duzov"},
      {"nothing listening", "venue_create", false, false,
       [](json& a, const std::string&) { a["port"] = "1"; }, "cannot be reached"},
      {"a server holding a venue", "venue_create", true, false, same,
       "This server already holds a venue; use Join venue"},
      {"a code in use", "venue_join", true, false,
       [](json& a, const std::string&) { a["counter"] = "G1"; },
       "Counter code G1 is already used by another counter of this venue; choose another"},
      {"a recovery key of other records", "venue_join", true, false,
       [](json& a, const std::string& ownKey) { a["recoveryKey"] = ownKey; },
       "This recovery key is not the venue's"},
      {"a counter holding tickets", "venue_join", true, true, same, "two sets of books"},
      {"a code that does not fit ticket numbers", "venue_join", true, false,
       [](json& a, const std::string&) { a["counter"] = "2G"; }, "does not fit ticket numbers"},
      {"a server with no venue", "venue_join", false, false, same,
       "holds no venue yet: use Create venue"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // A fresh empty venue and fresh hosts for each case, so no case sees what the one before made.
    SetUp();
    if (refusal.venueMade) createOnFirst();
    if (refusal.secondSold) sell(*second, "own-sale");
    // Read before the command, so the check after can show the counter's own key survived the
    // refusal.
    const std::string ownKey = second->call("data_key_recovery").value().get<std::string>();
    // A join carries the first counter's key when a venue exists, else the second's own key; a
    // create carries only the connection.
    json args = std::string(refusal.command) == "venue_join"
                    ? joining("G2", refusal.venueMade ? firstRecoveryKey() : ownKey)
                    : connection("G2");
    refusal.change(args, ownKey);
    const std::string error = second->errorOf(refusal.command, args);
    EXPECT_NE(error.find(refusal.text), std::string::npos) << error;
    // Even the wrong-password case must not echo the real password in its message.
    EXPECT_EQ(error.find(settings_.password), std::string::npos) << "the password in: " << error;
    EXPECT_EQ(second->call("venue_status").value(), (json{{"state", "alone"}}));
    EXPECT_EQ(second->call("data_key_recovery").value(), ownKey) << "the counter's key stays";
    // A refused command leaves no stored password behind.
    EXPECT_FALSE(std::filesystem::exists(second->passwordFile()));
    if (refusal.secondSold) {
      EXPECT_TRUE(holds(*second, "own-sale"));
    }
  }
}

TEST_F(VenueMembershipTest, LeavingRefusesWhileWritesWaitAndLeavesWhenForced) {
  createOnFirst();
  first->statusWhen([](const json& s) { return s["state"] == "connected"; });
  // With the server stopped fast, both sales that follow stay waiting on the counter.
  ASSERT_TRUE(server_->stop("fast").ok());
  sell(*first, "offline-1");
  sell(*first, "offline-2");
  const json offline =
      first->statusWhen([](const json& s) { return s["state"] == "offline" && s["waiting"] == 2; });
  EXPECT_EQ(offline["waitingTickets"], 2);
  EXPECT_TRUE(offline["offlineSince"].is_number());

  // An empty force is treated as not forced: with two records waiting, the command is refused and
  // names the count.
  const std::string refused = first->errorOf("venue_leave", {{"force", ""}});
  EXPECT_NE(refused.find("2 records have not reached the venue server yet"), std::string::npos)
      << refused;
  EXPECT_EQ(first->call("venue_status").value()["counter"], "G1") << "still in the venue";

  Result<json> left = first->call("venue_leave", {{"force", "yes"}});
  // Started again before the checks, because a failing ASSERT returns at once and would leave the
  // shared server stopped for later tests.
  ASSERT_TRUE(server_->startAgain().ok());
  ASSERT_TRUE(left.ok()) << left.error();
  EXPECT_EQ(left.value(), (json{{"state", "alone"}}));
  EXPECT_TRUE(holds(*first, "offline-1")) << "the records stay on the counter";
  EXPECT_FALSE(std::filesystem::exists(first->passwordFile()));

  // Started again, the counter stays alone.
  first.reset();
  // A new host over the same folder reads only what the forced leave kept, so it starts alone.
  first = std::make_unique<VenueHost>(firstFolder->path());
  EXPECT_EQ(first->call("venue_status").value(), (json{{"state", "alone"}}));
  // A sale after the restart does not bring the counter back into the venue.
  sell(*first, "alone-again");
  EXPECT_EQ(first->call("venue_status").value(), (json{{"state", "alone"}}));
}

// Every file under `folder`, its bytes searched for `secret`.
std::vector<std::string> filesHolding(const std::filesystem::path& folder,
                                      const std::string& secret) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Directories and other non-regular entries are skipped; each file is read whole as bytes and
    // searched for the secret as a plain substring.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(secret) != std::string::npos) found.push_back(entry.path().string());
  }
  return found;
}

TEST_F(VenueMembershipTest, AfterARestartTheWorkerStartsFromTheKeptSettings) {
  createOnFirst();
  joinSecond();
  // The old host is destroyed before a new one opens the same folder, so the new worker can only
  // resume from the settings kept on disk.
  second.reset();
  second = std::make_unique<VenueHost>(secondFolder->path());
  const json resumed = second->statusWhen([](const json& s) { return s["state"] == "connected"; });
  EXPECT_EQ(resumed["counter"], "G2");
  EXPECT_EQ(resumed["server"], serverName(settings_));

  sell(*first, "after-the-restart");
  EXPECT_TRUE(eventually([&] { return holds(*second, "after-the-restart"); }));
  sell(*second, "from-the-restarted");
  EXPECT_TRUE(eventually([&] { return holds(*first, "from-the-restarted"); }));

  EXPECT_TRUE(std::filesystem::exists(second->passwordFile()));
  // The password file exists, yet no file under either data folder holds the password in plain
  // bytes.
  EXPECT_EQ(filesHolding(second->dataDir(), settings_.password), std::vector<std::string>{});
  EXPECT_EQ(filesHolding(first->dataDir(), settings_.password), std::vector<std::string>{});
  // The counter code, unlike the password, is expected to be found in the kept data.
  EXPECT_EQ(filesHolding(second->dataDir(), "G2").empty(), false)
      << "the counter's code is kept in its data";
}

}  // namespace
}  // namespace duzov::testing
