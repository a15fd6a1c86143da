// The record database with a year of records stored: 1,000,000 rows over 365 days.
//
// duzov_record_bench [benchmark flags]. The filled database is kept in the system's temporary
// folder (duzov-bench-records/) and reused by later runs; delete the folder to fill it anew.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "backups/record_backups.hpp"
#include "base/base64.hpp"
#include "records/record_database.hpp"

namespace {

using namespace duzov;
namespace fs = std::filesystem;

constexpr int kRows = 1'000'000;
constexpr int kDays = 365;
constexpr int kBatch = 10'000;

// A sealed envelope of a ticket is about 400 characters of Base64.
std::string envelope(int n) {
  std::string bytes = "Salted__" + std::to_string(n);
  bytes.resize(300, static_cast<char>('a' + n % 26));
  return encodeBase64(bytes);
}

std::string dayOf(int n) {
  // Consecutive rows share a day, as tickets do; months of 31 days are enough for the order.
  const int day = static_cast<int>(static_cast<long long>(n) * kDays / kRows);
  const int month = 1 + day / 31;
  const int dayOfMonth = 1 + day % 31;
  char text[32];
  std::snprintf(text, sizeof text, "2024-%02d-%02d", month, dayOfMonth);
  return text;
}

fs::path benchFolder() { return fs::temp_directory_path() / "duzov-bench-records"; }
fs::path benchFile() { return benchFolder() / "morvane-records.db"; }

std::unique_ptr<RecordDatabase> filledDatabase() {
  fs::create_directories(benchFolder());
  auto opened = RecordDatabase::open(benchFile());
  if (!opened) throw std::runtime_error(opened.error());
  std::unique_ptr<RecordDatabase> db = std::move(opened.value());
  const std::int64_t stored = db->count("transaction", {}).value();
  for (int first = static_cast<int>(stored); first < kRows; first += kBatch) {
    RecordBatch batch;
    for (int n = first; n < first + kBatch && n < kRows; ++n) {
      RecordOp op;
      op.kind = "transaction";
      op.id = "ticket-" + std::to_string(n);
      op.day = dayOf(n);
      op.created = "2024-05-01T10:00:00.000Z";
      op.body = envelope(n);
      batch.push_back(std::move(op));
    }
    if (Status applied = db->apply(batch); !applied) throw std::runtime_error(applied.error());
  }
  return db;
}

RecordDatabase& database() {
  static std::unique_ptr<RecordDatabase> db = filledDatabase();
  return *db;
}

// What issuing one ticket writes: the ticket and the day's serial counter, guarded, in one
// transaction on the disk before it returns.
void durableTicketBatch(benchmark::State& state) {
  RecordDatabase& db = database();
  int n = 0;
  std::optional<std::string> serial = db.read("serial", "20241231").value();
  for (auto _ : state) {
    RecordOp ticket;
    ticket.kind = "transaction";
    ticket.id = "new-" + std::to_string(n);
    ticket.day = "2024-12-31";
    ticket.created = "2024-12-31T10:00:00.000Z";
    ticket.body = envelope(n);
    RecordOp counter;
    counter.kind = "serial";
    counter.id = "20241231";
    counter.body = encodeBase64("Salted__count" + std::to_string(n));
    counter.expect.emplace(serial);
    if (Status applied = db.apply({ticket, counter}); !applied) {
      state.SkipWithError(applied.error().c_str());
      break;
    }
    serial = counter.body;
    ++n;
  }
}
BENCHMARK(durableTicketBatch)->Unit(benchmark::kMillisecond);

void queryPageOfADay(benchmark::State& state) {
  RecordDatabase& db = database();
  for (auto _ : state) {
    Result<RecordPage> page =
        db.query("transaction", {"2024-06-10", "2024-06-10"}, std::nullopt, state.range(0));
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(queryPageOfADay)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void countAYear(benchmark::State& state) {
  RecordDatabase& db = database();
  for (auto _ : state)
    benchmark::DoNotOptimize(db.count("transaction", {"2024-01-01", "2024-12-31"}));
}
BENCHMARK(countAYear)->Unit(benchmark::kMillisecond);

// The checks at every start: open, header, schema, stamp.
void openAtStart(benchmark::State& state) {
  database();
  for (auto _ : state) benchmark::DoNotOptimize(RecordDatabase::open(benchFile()));
}
BENCHMARK(openAtStart)->Unit(benchmark::kMillisecond);

// What check_backup_file costs for a year's backup: SQLite's integrity check.
void checkABackup(benchmark::State& state) {
  database();
  for (auto _ : state) {
    auto checked = openCheckedBackup(benchFile());
    if (!checked) state.SkipWithError(checked.error().c_str());
  }
}
BENCHMARK(checkABackup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
