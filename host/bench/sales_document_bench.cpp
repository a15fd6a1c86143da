// Where the time of the host's sales report goes, a year (100,000 tickets) and a month (8,300):
// opening the sealed rows into JSON, then laying the opened tickets out from the sales plan (the
// rows' cells, the visitors counted for the chart, Pango and Cairo), each timed on its own.
// Runs in duzov_document_bench; with DUZOV_BENCH_SALES_PDF naming a file, the last document
// laid out is kept there (to read back with pdftotext or look at with pdftoppm).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "documents/document_plan.hpp"
#include "keys/data_key.hpp"
#include "keys/sealed_record.hpp"

namespace {

using namespace duzov;
namespace fs = std::filesystem;

// Each batch handed to the document writer holds at most 500 tickets; 8,300 tickets arrive as 16
// batches of 500 and one of 300.
constexpr std::size_t kBatch = 500;

// Spreads the tickets evenly over the year; for n = 50,000 of 100,000, day = 182, so the month is
// 1 + 182 / 31 = 6, the day is 1 + 182 % 28 = 15 and the serial ends in 1 + 50,000 % 274 = 133.
// Taking the day modulo 28 keeps every date valid, and member_count is always adult_count plus
// child_count.
json benchTicket(int n, int tickets) {
  const int day = n * 365 / tickets;
  char serial[32];
  std::snprintf(serial, sizeof serial, "2026%02d%02d-ZUVO-%03d", 1 + day / 31, 1 + day % 28,
                1 + n % 274);
  char instant[40];
  std::snprintf(instant, sizeof instant, "2026-%02d-%02dT%02d:%02d:00.000Z", 1 + day / 31,
                1 + day % 28, 3 + n % 12, n % 60);
  return {{"id", "t-" + std::to_string(n)},
          {"ticket_number", serial},
          {"transaction_date", instant},
          {"member_count", 1 + n % 4 + n % 3},
          {"adult_count", 1 + n % 4},
          {"child_count", n % 3},
          {"total_amount", 100 + 50 * (n % 7)},
          {"payment_method", n % 3 == 0 ? "upi" : "cash"},
          {"counter", "Counter 1"}};
}

// One fixed plan: a summary, the ticket table whose count cell joins adult_count and child_count
// with "+", and a visitors-per-hour chart counted from the same two fields.
json benchPlan() {
  return json::parse(R"plan({
    "title": "Ticket Sales Report", "periodLabel": "01/01/2026 - 31/12/2026",
    "generatedLine": "Generated: now",
    "blocks": [
      {"heading": "Summary"}, {"summary": ["Total Revenue", "₹1,20,00,000.00"]}, {"gap": 6},
      {"tickets": {"heading": "All Transactions", "sectionBreak": 240, "gapAfter": 4,
                   "columns": [{"title": "Ticket No.", "x": 33}, {"title": "Date & Time", "x": 74},
                               {"title": "Adults + Children", "x": 113},
                               {"title": "Payment", "x": 146}, {"title": "Amount (₹)", "x": 179}],
                   "bodySize": 8, "countFields": ["adult_count", "child_count"], "joiner": "+",
                   "currencySymbol": "₹", "leaveOut": []}},
      {"chart": {"heading": "Visitors per Hour", "sectionBreak": 200,
                 "axisTitle": "Hour of the day",
                 "countFromTickets": {
                   "categories": [
                     {"label": "Adults", "countField": "adult_count", "colour": [59, 130, 246]},
                     {"label": "Children", "countField": "child_count", "colour": [245, 158, 11]}],
                   "outside": {"label": "Not by category", "colour": [16, 185, 129]}}}}
    ]
  })plan");
}

// Sealing happens before the timed loop, so only opening each row and parsing its JSON is
// measured.
void openSealedTickets(benchmark::State& state) {
  const int tickets = static_cast<int>(state.range(0));
  const DataKey key = makeDataKey().value();
  std::vector<std::pair<std::string, std::string>> rows;
  for (int n = 0; n < tickets; ++n) {
    const std::string id = "t-" + std::to_string(n);
    rows.emplace_back(id,
                      sealRecord(key, "transaction", id, benchTicket(n, tickets).dump()).value());
  }
  for (auto _ : state) {
    std::size_t opened = 0;
    for (const auto& [id, sealed] : rows) {
      // Each row is opened with the same kind and id it was sealed under.
      const json ticket = json::parse(openRecord(key, "transaction", id, sealed).value());
      // The count depends on every parse, which gives DoNotOptimize a result that keeps the loop's
      // work.
      opened += ticket.is_object() ? 1 : 0;
    }
    benchmark::DoNotOptimize(opened);
  }
}

// The tickets are built already opened, before the timed loop, so only the layout and the file
// writing are timed.
void layOutSalesPlan(benchmark::State& state) {
  const int tickets = static_cast<int>(state.range(0));
  std::vector<json> opened;
  for (int n = 0; n < tickets; ++n) opened.push_back(benchTicket(n, tickets));
  const json plan = benchPlan();
  const char* kept = std::getenv("DUZOV_BENCH_SALES_PDF");
  const fs::path file =
      kept != nullptr ? fs::path(kept) : fs::temp_directory_path() / "duzov-bench-sales.pdf";
  int pages = 0;
  for (auto _ : state) {
    // Reset on each iteration, so every document starts from the first ticket.
    std::size_t next = 0;
    // Fills the batch up to kBatch from where the last call stopped and reports false only when it
    // added nothing; for 8,300 tickets the eighteenth call returns false.
    const TicketBatches batches = [&](std::vector<json>& batch) -> Result<bool> {
      for (; next < opened.size() && batch.size() < kBatch; ++next) batch.push_back(opened[next]);
      return !batch.empty();
    };
    Result<WrittenDocument> written = writeDocumentPlan(plan, file, batches, {});
    if (!written) {
      state.SkipWithError(written.error().c_str());
      return;
    }
    // With Iterations(1), this is the single document's page count.
    pages = written.value().pages;
  }
  state.counters["pages"] = pages;
  if (kept == nullptr) fs::remove(file);
}

// Each size runs once; the year comes before the month.
BENCHMARK(openSealedTickets)
    ->Arg(100'000)
    ->Arg(8'300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(layOutSalesPlan)->Arg(100'000)->Arg(8'300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
