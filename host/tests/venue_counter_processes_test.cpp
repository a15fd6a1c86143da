// Three counters of one venue, each a program of its own (duzov-command-pipe over a folder of
// its own), sell at the same time against one PostgreSQL server while the server is stopped and
// started, one counter is killed in the middle of a push, and the server is killed in the middle
// of a transaction. At the end every counter holds the same rows, no ticket number is given
// twice, and the venue's takings are the sum of what was sold.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "keys/data_key.hpp"
#include "keys/sealed_record.hpp"
#include "postgres_server.hpp"
#include "records/record_database.hpp"
#include "venue/server_schema.hpp"
#include "venue_counter_program.hpp"

namespace duzov::testing {
namespace {

// The seed of the run: DUZOV_VENUE_SEED replays one; otherwise a new one, printed.
unsigned runSeed() {
  if (const char* given = std::getenv("DUZOV_VENUE_SEED")) {
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

// How many times the failures come, each time in another order: DUZOV_VENUE_PASSES (make soak
// runs more than make test's one).
int failurePasses() {
  const char* given = std::getenv("DUZOV_VENUE_PASSES");
  return given != nullptr ? std::max(1, static_cast<int>(std::strtol(given, nullptr, 10))) : 1;
}

class VenueCounterProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A write to a killed counter's pipe fails with EPIPE instead of ending the test.
    std::signal(SIGPIPE, SIG_IGN);
    Result<PostgresServer*> started = sharedPostgres();
    ASSERT_TRUE(started.ok()) << started.error();
    server = started.value();
    Result<VenueSettings> venue = server->emptyVenue("");
    ASSERT_TRUE(venue.ok()) << venue.error();
    settings = venue.value();
  }

  void TearDown() override {
    // The server comes back whatever a failed run left it as, for the next test.
    if (serverDown) {
      if (!server->startAgain().ok()) ADD_FAILURE() << "the server did not start again";
    }
  }

  void startProcess(CounterProgram& counter) {
    counter.process = std::make_unique<CommandPipeProcess>(DUZOV_COMMAND_PIPE, counter.exeDir());
  }

  json connection(const std::string& code) const {
    return json{{"host", settings.host},         {"port", settings.port},
                {"database", settings.database}, {"user", settings.user},
                {"password", settings.password}, {"counter", code}};
  }

  // G1 makes the venue; the others join it with its recovery key; each learns the venue's key.
  void makeVenue(std::mt19937& random) {
    for (const char* code : {"G1", "G2", "G3"}) {
      auto counter = std::make_unique<CounterProgram>();
      counter->code = code;
      // The counters' clocks were never set from one source: G2's runs minutes ahead of
      // G1's, G3's minutes behind.
      const int apart = 3 + static_cast<int>(random() % 5);
      counter->clockOffset = std::chrono::minutes(counters.empty()       ? 0
                                                  : counters.size() == 1 ? apart
                                                                         : -apart);
      startProcess(*counter);
      counters.push_back(std::move(counter));
    }
    Result<json> made = counters[0]->process->call("venue_create", connection("G1"));
    ASSERT_TRUE(made.ok()) << made.error();
    Result<json> recovery = counters[0]->process->call("data_key_recovery");
    ASSERT_TRUE(recovery.ok()) << recovery.error();
    for (std::size_t c = 1; c < counters.size(); ++c) {
      json args = connection(counters[c]->code);
      args["recoveryKey"] = recovery.value();
      Result<json> joined = counters[c]->process->call("venue_join", args);
      ASSERT_TRUE(joined.ok()) << joined.error();
    }
    for (auto& counter : counters) {
      Result<json> key = counter->process->call("data_key");
      ASSERT_TRUE(key.ok()) << key.error();
      Result<DataKey> parsed = dataKeyFromBase64(key.value().get<std::string>());
      ASSERT_TRUE(parsed.ok()) << parsed.error();
      counter->key = parsed.value();
    }
    EXPECT_EQ(counters[1]->key, counters[0]->key);
    EXPECT_EQ(counters[2]->key, counters[0]->key);
  }

  // Some of `selling` each sell up to three tickets (each at least `least`), their writes sent
  // before any answer is read, so the counters write (and push) at the same time. Each write must
  // be answered once, successfully: a sale never waits on the server.
  void sellRound(std::mt19937& random, const std::vector<CounterProgram*>& selling, int least = 0) {
    std::vector<std::pair<CounterProgram*, std::vector<Sale>>> sent;
    for (CounterProgram* counter : selling) {
      const int count = least + static_cast<int>(random() % (4 - least));
      if (count == 0) continue;
      std::vector<Sale> sales;
      for (int i = 0; i < count; ++i) {
        Sale sale = nextSale(*counter, random, start);
        counter->process->send("record_write", {{"batch", sale.batch.dump()}});
        // The next sale guards its serial with this one's, as the page does.
        counter->serial += 1;
        counter->serialBody = sale.serialBody;
        sales.push_back(std::move(sale));
      }
      sent.emplace_back(counter, std::move(sales));
    }
    std::shuffle(sent.begin(), sent.end(), random);
    for (auto& [counter, sales] : sent) {
      for (const Sale& sale : sales) {
        Result<json> written = counter->process->reply();
        ASSERT_TRUE(written.ok()) << counter->code << ": " << written.error();
        counter->sold.emplace(sale.id, sale.plain);
        counter->takings += sale.amount;
      }
    }
  }

  void sellFor(std::mt19937& random, int rounds, const std::vector<CounterProgram*>& selling) {
    for (int round = 0; round < rounds && !::testing::Test::HasFatalFailure(); ++round) {
      sellRound(random, selling);
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    }
  }

  std::vector<CounterProgram*> all() const {
    std::vector<CounterProgram*> list;
    list.reserve(counters.size());
    for (const auto& counter : counters) list.push_back(counter.get());
    return list;
  }
  std::vector<CounterProgram*> allBut(const CounterProgram* left) const {
    std::vector<CounterProgram*> list = all();
    list.erase(std::find(list.begin(), list.end(), left));
    return list;
  }

  std::unique_ptr<PgConnection> admin() {
    Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(settings, 10);
    if (!opened) throw std::runtime_error(opened.error());
    return std::move(opened).value();
  }

  // Asks `counter` for venue_status until `wanted` holds, for up to a minute and a half (a
  // worker waits up to 30 s between tries while the server is away).
  void statusWhen(CounterProgram& counter, const std::function<bool(const json&)>& wanted) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    json status;
    while (std::chrono::steady_clock::now() < until) {
      Result<json> now = counter.process->call("venue_status");
      ASSERT_TRUE(now.ok()) << now.error();
      status = now.value();
      if (wanted(status)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << counter.code
           << "'s venue_status never came to what the test waits for: " << status.dump();
  }

  // Whether a session of the server waits on `event` ("advisory", "transactionid").
  bool sessionWaitsOn(PgConnection& watcher, const std::string& event) {
    Result<PgRows> waiting = watcher.query(
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND wait_event = "
        "$1",
        {pgText(event)});
    return waiting.ok() && waiting.value().at(0).at(0) != "0";
  }

  void waitForSession(PgConnection& watcher, const std::string& event) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!sessionWaitsOn(watcher, event)) {
      ASSERT_TRUE(std::chrono::steady_clock::now() < until)
          << "no session came to wait on " << event;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Leaves `victim` in the middle of a push: its transaction holds the venue's push lock and
  // waits inside the insert of its batch, on a number of its own that the returned connection
  // inserted and holds uncommitted (the batch's rows before that number are in, those after it
  // not yet). Every other counter's push waits behind it.
  std::unique_ptr<PgConnection> stopMidPush(CounterProgram& victim, std::mt19937& random) {
    statusWhen(victim,
               [](const json& s) { return s["state"] == "connected" && s["waiting"] == 0; });
    std::unique_ptr<PgConnection> gate = admin();
    EXPECT_TRUE(gate->execute("BEGIN").ok());
    EXPECT_TRUE(
        gate->query("SELECT pg_advisory_xact_lock($1)", {pgText(std::to_string(kVenuePushLock))})
            .ok());
    // Nothing of the victim waits and no push runs: its next numbers follow the server's last.
    Result<PgRows> last =
        gate->query("SELECT last_seq FROM venue_counters WHERE code = $1", {pgText(victim.code)});
    EXPECT_TRUE(last.ok());
    const std::int64_t lastSeq = last.ok() ? std::stoll(last.value().at(0).at(0)) : 0;
    const int many = 8 + static_cast<int>(random() % 12);
    std::unique_ptr<PgConnection> blocker = admin();
    EXPECT_TRUE(blocker->execute("BEGIN").ok());
    Result<PgRows> held = blocker->query(
        "INSERT INTO venue_rows(counter, counter_seq, kind, id, day, created, body) "
        "VALUES ($1, $2::bigint, 'transaction', 'held by the test', $3, '', '\\x00')",
        {pgText(victim.code), pgText(std::to_string(lastSeq + many)), pgText(kSaleDay)});
    EXPECT_TRUE(held.ok()) << (held.ok() ? "" : held.error());
    // The sales queue up behind the push lock, so the push that meets the held number carries
    // rows before it too. (Only tickets are shared here: the counter's numbers are its serials.)
    while (victim.serial < static_cast<int>(lastSeq) + many) sellRound(random, {&victim});
    EXPECT_TRUE(gate->execute("ROLLBACK").ok());
    waitForSession(*gate, "transactionid");
    return blocker;
  }

  // Kills `victim` after the server took a push of its rows and before the counter noted it
  // (the test holds the counter's database meanwhile): started again, the counter delivers the
  // same batch a second time.
  void killBeforeThePushIsNoted(CounterProgram& victim, std::mt19937& random) {
    statusWhen(victim,
               [](const json& s) { return s["state"] == "connected" && s["waiting"] == 0; });
    std::unique_ptr<PgConnection> gate = admin();
    ASSERT_TRUE(gate->execute("BEGIN").ok());
    ASSERT_TRUE(
        gate->query("SELECT pg_advisory_xact_lock($1)", {pgText(std::to_string(kVenuePushLock))})
            .ok());
    const auto lastSeq = [&]() -> std::int64_t {
      Result<PgRows> last =
          gate->query("SELECT last_seq FROM venue_counters WHERE code = $1", {pgText(victim.code)});
      return last.ok() ? std::stoll(last.value().at(0).at(0)) : -1;
    };
    const std::int64_t before = lastSeq();
    const int many = 3 + static_cast<int>(random() % 10);
    while (victim.serial < static_cast<int>(before) + many) sellRound(random, {&victim});
    Result<std::unique_ptr<SqliteConnection>> held =
        SqliteConnection::open(victim.recordFile(), SqliteConnection::Mode::readWrite);
    ASSERT_TRUE(held.ok()) << held.error();
    ASSERT_TRUE(held.value()->execute("BEGIN IMMEDIATE").ok());
    ASSERT_TRUE(gate->execute("ROLLBACK").ok());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::int64_t taken = before;
    while ((taken = lastSeq()) == before) {
      ASSERT_TRUE(std::chrono::steady_clock::now() < until) << "the server never took the push";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Result<std::int64_t> unnoted = held.value()->queryInteger(
        "SELECT count(*) FROM venue_outbox WHERE seq <= " + std::to_string(taken));
    ASSERT_TRUE(unnoted.ok()) << unnoted.error();
    EXPECT_EQ(unnoted.value(), taken - before) << "the rows the server took still wait here";
    victim.process->kill();
    ASSERT_TRUE(held.value()->execute("ROLLBACK").ok());
    held.value().reset();
    sellFor(random, 4, allBut(&victim));
    startProcess(victim);
  }

  std::size_t ticketsSold() const {
    std::size_t total = 0;
    for (const auto& counter : counters) total += counter->sold.size();
    return total;
  }

  // Waits until every counter holds every ticket sold and the same rows as the others.
  void waitForOneSetOfBooks() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
      std::set<std::size_t> digests;
      bool complete = true;
      std::string held;
      for (const auto& counter : counters) {
        const auto rows = sharedRows(*counter);
        digests.insert(digest(rows));
        complete = complete && rows.size() == ticketsSold();
        held += " " + counter->code + " holds " + std::to_string(rows.size()) + ";";
      }
      if (complete && digests.size() == 1) return;
      ASSERT_TRUE(std::chrono::steady_clock::now() < until)
          << "the counters did not come to hold the same " << ticketsSold() << " tickets:" << held
          << " " << digests.size() << " different sets of rows";
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  PostgresServer* server = nullptr;
  VenueSettings settings;
  bool serverDown = false;
  std::vector<std::unique_ptr<CounterProgram>> counters;
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TEST_F(VenueCounterProcessesTest, CountersSellingThroughFailuresEndWithOneSetOfBooks) {
  const unsigned seed = runSeed();
  std::cout << "venue counter processes: DUZOV_VENUE_SEED=" << seed << "\n";
  SCOPED_TRACE("DUZOV_VENUE_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  ASSERT_NO_FATAL_FAILURE(makeVenue(random));
  const auto pick = [&]() -> CounterProgram& { return *counters[random() % counters.size()]; };

  // The failures come in an order of the seed's, with the counters selling between them.
  std::vector<std::function<void()>> failures{
      // The server is stopped for a while and started again.
      [&] {
        ASSERT_TRUE(server->stop("fast").ok());
        serverDown = true;
        sellFor(random, 10, all());
        ASSERT_TRUE(server->startAgain().ok());
        serverDown = false;
      },
      // A counter is killed in the middle of a push, the others sell on, and it starts again
      // from its folder and sells on too.
      [&] {
        CounterProgram& victim = pick();
        std::unique_ptr<PgConnection> blocker = stopMidPush(victim, random);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        victim.process->kill();
        EXPECT_TRUE(blocker->execute("ROLLBACK").ok());
        blocker.reset();
        sellFor(random, 8, allBut(&victim));
        startProcess(victim);
      },
      // A counter is killed after the server took its push, before it noted so, and delivers
      // the same batch again when it starts.
      [&] { killBeforeThePushIsNoted(pick(), random); },
      // The server is killed while pushes are open: one in the middle of its rows, the others
      // waiting for the push lock.
      [&] {
        CounterProgram& inserting = pick();
        std::unique_ptr<PgConnection> blocker = stopMidPush(inserting, random);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        sellRound(random, allBut(&inserting), 1);
        std::unique_ptr<PgConnection> watcher = admin();
        ASSERT_NO_FATAL_FAILURE(waitForSession(*watcher, "advisory"));
        watcher.reset();
        ASSERT_TRUE(server->stop("immediate").ok());
        serverDown = true;
        blocker.reset();
        sellFor(random, 6, all());
        ASSERT_TRUE(server->startAgain().ok());
        serverDown = false;
      },
  };
  sellFor(random, 10, all());
  for (int pass = 0; pass < failurePasses(); ++pass) {
    std::shuffle(failures.begin(), failures.end(), random);
    for (const auto& failure : failures) {
      ASSERT_NO_FATAL_FAILURE(failure());
      sellFor(random, 10, all());
    }
  }
  ASSERT_FALSE(HasFatalFailure());
  std::cout << "venue counter processes: " << ticketsSold() << " tickets sold\n";

  ASSERT_NO_FATAL_FAILURE(waitForOneSetOfBooks());
  for (const auto& counter : counters) {
    statusWhen(*counter,
               [](const json& s) { return s["state"] == "connected" && s["waiting"] == 0; });
  }

  // Every counter holds every ticket exactly as its counter sold it, under a number no other
  // ticket has, and the venue's takings are the sum of the sales.
  std::map<std::string, std::string> sold;
  std::int64_t takings = 0;
  for (const auto& counter : counters) {
    sold.insert(counter->sold.begin(), counter->sold.end());
    takings += counter->takings;
  }
  ASSERT_EQ(sold.size(), ticketsSold()) << "the test gave an id twice";
  for (const auto& counter : counters) {
    SCOPED_TRACE(counter->code);
    std::set<std::string> numbers;
    std::int64_t held = 0;
    std::size_t tickets = 0;
    for (const HeldRow& row : sharedRows(*counter)) {
      ASSERT_EQ(row.kind, "transaction");
      Result<std::string> plain = openRecord(counter->key, row.kind, row.id, row.body);
      ASSERT_TRUE(plain.ok()) << plain.error();
      const auto given = sold.find(row.id);
      ASSERT_NE(given, sold.end()) << "a ticket nobody sold: " << plain.value();
      EXPECT_EQ(plain.value(), given->second) << row.id;
      const json ticket = json::parse(plain.value());
      // The row keeps the time of the counter that sold it, whatever this counter's clock says.
      EXPECT_EQ(row.created, ticket["created_at"].get<std::string>()) << row.id;
      EXPECT_EQ(row.day, kSaleDay) << row.id;
      EXPECT_TRUE(numbers.insert(ticket["ticket_number"].get<std::string>()).second)
          << ticket["ticket_number"] << " twice";
      held += ticket["total_amount"].get<std::int64_t>();
      ++tickets;
    }
    EXPECT_EQ(tickets, sold.size());
    EXPECT_EQ(held, takings);
  }

  // The server took each ticket once and set nothing aside; its count of each counter's
  // tickets is what that counter sold.
  std::unique_ptr<PgConnection> watcher = admin();
  Result<PgRows> rows = watcher->query(
      "SELECT count(*), count(DISTINCT id) FROM venue_rows WHERE kind = 'transaction'");
  ASSERT_TRUE(rows.ok()) << rows.error();
  EXPECT_EQ(rows.value()[0][0], std::to_string(sold.size()));
  EXPECT_EQ(rows.value()[0][1], std::to_string(sold.size()));
  Result<PgRows> aside = watcher->query("SELECT count(*) FROM venue_conflicts");
  ASSERT_TRUE(aside.ok()) << aside.error();
  EXPECT_EQ(aside.value()[0][0], "0");
  Result<json> perCounter = counters[0]->process->call("venue_counters", {{"day", kSaleDay}});
  ASSERT_TRUE(perCounter.ok()) << perCounter.error();
  for (const json& listed : perCounter.value()["counters"]) {
    const auto counter = std::find_if(counters.begin(), counters.end(), [&](const auto& c) {
      return c->code == listed["counter"].get<std::string>();
    });
    ASSERT_NE(counter, counters.end()) << listed.dump();
    EXPECT_EQ(listed["tickets"], (*counter)->sold.size()) << listed.dump();
  }

  // Each program answered every write once and ends cleanly when its input ends.
  for (const auto& counter : counters) {
    const CommandPipeProcess::Ending ending = counter->process->finish();
    EXPECT_EQ(ending.extraLines, "") << counter->code;
    EXPECT_EQ(ending.exitStatus, 0) << counter->code << ": " << counter->process->log();
  }
}

}  // namespace
}  // namespace duzov::testing
