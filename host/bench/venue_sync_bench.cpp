// The venue's sync on loopback, with a PostgreSQL server of the benchmark's own (as the tests
// start theirs): the time from a sale written on one counter to its row in another counter's
// database, both sync workers running with the program's own timing; then a counter joining a
// venue that holds many rows: the time to its complete copy, and its sales' write times while
// the copy comes in. Prints figures, asserts nothing.
//
// duzov_venue_bench   (DUZOV_BENCH_SALES, default 40; DUZOV_BENCH_VENUE_ROWS, default 1000000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "postgres_server.hpp"
#include "records/record_database.hpp"
#include "venue/venue_sync.hpp"
#include "venue/venue_worker.hpp"

namespace {

using namespace duzov;
using namespace duzov::testing;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

long fromEnvironment(const char* name, long otherwise) {
  const char* text = std::getenv(name);
  return text == nullptr ? otherwise : std::strtol(text, nullptr, 10);
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "venue bench: %s\n", what.c_str());
  std::exit(1);
}

template <typename T>
T orFail(Result<T> result, const char* what) {
  if (!result) fail(std::string(what) + ": " + result.error());
  return std::move(result).value();
}

void orFail(const Status& status, const char* what) {
  if (!status) fail(std::string(what) + ": " + status.error());
}

// A body the size of a sealed ticket (about 560 bytes), different for every row.
std::string ticketBody(std::mt19937_64& random) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string body = "ZK1:";
  for (int n = 0; n < 556; ++n) body += kAlphabet[random() % 64];
  return body;
}

RecordOp sale(const std::string& id, std::string body) {
  RecordOp op;
  op.kind = "transaction";
  op.id = id;
  op.day = "2026-12-16";
  op.created = "2026-12-16T10:00:00.000Z";
  op.body = std::move(body);
  return op;
}

struct Counter {
  TemporaryFolder folder;
  std::unique_ptr<RecordDatabase> database;

  std::filesystem::path file() const { return folder.path() / "records.db"; }
  static std::unique_ptr<Counter> open() {
    auto counter = std::make_unique<Counter>();
    counter->database = orFail(RecordDatabase::open(counter->file()), "open a record database");
    return counter;
  }
};

// Joins the counter's database to the venue (its ledger's tables and triggers) before it
// writes; what the venue holds comes later, through the worker.
void join(const VenueSettings& settings, const Counter& counter) {
  VenueSync sync(settings, counter.file());
  orFail(sync.push(500), "join the venue");
}

double percentile(std::vector<double> figures, double share) {
  if (figures.empty()) return 0;
  std::sort(figures.begin(), figures.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(figures.size() - 1));
  return figures[at];
}

void saleToOtherCounter(const VenueSettings& venue, long sales) {
  const VenueSettings& g1 = venue;
  VenueSettings g2 = venue;
  g2.counterCode = "G2";
  auto seller = Counter::open();
  auto other = Counter::open();
  join(g1, *seller);
  join(g2, *other);
  VenueStatusBoard sellerBoard(serverName(g1), "G1");
  VenueStatusBoard otherBoard(serverName(g2), "G2");
  VenueWorker sellerWorker(g1, seller->file(), sellerBoard);
  VenueWorker otherWorker(g2, other->file(), otherBoard);

  std::mt19937_64 random(16);
  std::vector<double> figures;
  for (long n = 0; n < sales; ++n) {
    // A sale lands at any moment of the other counter's round, as it would at a venue.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1000));
    const std::string id = "sale-" + std::to_string(n);
    const Clock::time_point sold = Clock::now();
    orFail(seller->database->apply({sale(id, ticketBody(random))}), "write a sale");
    sellerWorker.nudge();  // as the program does after a record write
    while (!orFail(other->database->read("transaction", id), "read on the other counter")) {
      if (msSince(sold) > 60000) fail("a sale did not reach the other counter in 60 s");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    figures.push_back(msSince(sold));
  }
  std::printf(
      "venue sync: a sale on one counter to its row on another (loopback, the server with "
      "fsync off, both workers running, %ld sales): median %.0f ms, 95th percentile %.0f ms, max "
      "%.0f ms (goal: median "
      "2000 ms or less)\n",
      sales, percentile(figures, 0.5), percentile(figures, 0.95), percentile(figures, 1.0));
}

void joinFullVenue(const VenueSettings& venue, long rows) {
  const VenueSettings& g1 = venue;
  auto filler = Counter::open();
  join(g1, *filler);
  std::mt19937_64 random(25);
  Clock::time_point began = Clock::now();
  for (long written = 0; written < rows;) {
    RecordBatch batch;
    for (int n = 0; n < 5000 && written < rows; ++n, ++written) {
      batch.push_back(sale("t" + std::to_string(written), ticketBody(random)));
    }
    orFail(filler->database->apply(batch), "fill the first counter");
  }
  const double filled = msSince(began);
  began = Clock::now();
  {
    VenueSync push(g1, filler->file(), 60);
    orFail(push.catchUp(5000), "push the first counter's rows");
  }
  const double pushed = msSince(began);

  VenueSettings g3 = venue;
  g3.counterCode = "G3";
  auto joining = Counter::open();
  began = Clock::now();
  join(g3, *joining);  // the first sale can follow this, while the copy comes in
  const double firstSale = msSince(began);
  VenueStatusBoard board(serverName(g3), "G3");
  std::vector<double> saleWrites;
  {
    VenueWorker worker(g3, joining->file(), board);
    long sold = 0;
    while (orFail(joining->database->count("transaction", {}), "count the copy") < rows + sold) {
      if (msSince(began) > 3600000) fail("the copy was not complete in an hour");
      const Clock::time_point written = Clock::now();
      orFail(joining->database->apply({sale("g3-" + std::to_string(sold), ticketBody(random))}),
             "sell on the joining counter");
      saleWrites.push_back(msSince(written));
      ++sold;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  const double copied = msSince(began);
  std::printf(
      "venue sync: %ld rows written on one counter in %.1f s, pushed to the server in %.1f s "
      "(%.0f rows/s)\n",
      rows, filled / 1000, pushed / 1000, static_cast<double>(rows) / (pushed / 1000));
  std::printf(
      "venue sync: a counter joining a venue of %ld rows: first sale possible after %.0f ms, "
      "complete copy after %.1f s (%.0f rows/s); %zu sales meanwhile, their write median %.1f "
      "ms, max %.1f ms\n",
      rows, firstSale, copied / 1000, static_cast<double>(rows) / (copied / 1000),
      saleWrites.size(), percentile(saleWrites, 0.5), percentile(saleWrites, 1.0));
}

}  // namespace

int main() try {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::unique_ptr<PostgresServer> server = orFail(PostgresServer::start(), "start PostgreSQL");
  saleToOtherCounter(orFail(server->emptyVenue("G1"), "empty the venue"),
                     fromEnvironment("DUZOV_BENCH_SALES", 40));
  joinFullVenue(orFail(server->emptyVenue("G1"), "empty the venue"),
                fromEnvironment("DUZOV_BENCH_VENUE_ROWS", 1000000));
  return 0;
} catch (const std::exception& failure) {
  fail(failure.what());
}
