// The host's report document with a month's and a year's tickets: 8,300 and 100,000 rows of the
// sales report's "All Transactions" table, written to a file in the system's temporary folder.
// Prints the time per document, its pages, and how far the process's peak memory rose while the
// year's was written.
//
// duzov_document_bench [benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "documents/report_document.hpp"

namespace {

using namespace duzov;
namespace fs = std::filesystem;

// The process's peak resident memory in KiB (VmHWM), as the kernel counts it.
long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

const std::vector<DocumentColumn> kTicketColumns = {{"Ticket No.", 33},
                                                    {"Date & Time", 74},
                                                    {"Members", 113},
                                                    {"Payment", 146},
                                                    {"Amount (₹)", 179}};

void writeTickets(benchmark::State& state) {
  const int tickets = static_cast<int>(state.range(0));
  const fs::path file = fs::temp_directory_path() / "duzov-bench-report.pdf";
  const long before = peakKiB();
  int pages = 0;
  for (auto _ : state) {
    Result<std::unique_ptr<ReportDocument>> created =
        ReportDocument::create(file, "Ticket Sales Report");
    if (!created) {
      state.SkipWithError(created.error().c_str());
      return;
    }
    ReportDocument& document = *created.value();
    document.titleBlock({"Ticket Sales Report", "01/01/2026 - 31/12/2026", "Generated: now"});
    document.heading("All Transactions");
    document.tableHead(kTicketColumns, 8);
    std::vector<std::string> cells(5);
    char text[64];
    for (int n = 0; n < tickets; ++n) {
      const int day = n * 365 / tickets;
      std::snprintf(text, sizeof text, "2026%02d%02d-ZUVO-%03d", 1 + day / 31, 1 + day % 28,
                    1 + n % 274);
      cells[0] = text;
      std::snprintf(text, sizeof text, "%02d/%02d/2026  %02d:%02d", 1 + day % 28, 1 + day / 31,
                    9 + n % 12, n % 60);
      cells[1] = text;
      cells[2] = std::to_string(1 + n % 4) + "+" + std::to_string(n % 3);
      cells[3] = n % 3 == 0 ? "UPI" : "CASH";
      cells[4] = "₹" + std::to_string(100 + 50 * (n % 7)) + ".00";
      document.tableRow(kTicketColumns, cells);
    }
    const Status finished = document.finish();
    if (!finished) {
      state.SkipWithError(finished.error().c_str());
      return;
    }
    pages = document.pageCount();
  }
  state.counters["pages"] = pages;
  state.counters["peak_rise_MiB"] = static_cast<double>(peakKiB() - before) / 1024;
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(file)) / (1024 * 1024);
  fs::remove(file);
}

// The year first, so its rise in peak memory is not hidden under the month's.
BENCHMARK(writeTickets)->Arg(100'000)->Arg(8'300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
