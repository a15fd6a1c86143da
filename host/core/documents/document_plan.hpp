#pragma once

// A report document laid out from its plan: the pages say what the document holds (its title
// block, headings, summary lines, tables, total bars, as printed text) and the host lays it out
// on its pages. One block of the plan, "tickets", stands for the period's tickets, which the host
// reads and writes itself a batch at a time, so a year's report never sits whole in memory.
//
// A plan is a JSON object: {"title", "periodLabel", "generatedLine", "blocks": [...]}, each block
// an object with one key:
//   {"heading": "Summary"}            {"summary": ["Total Revenue", "₹1200.00"]}
//   {"gap": 6}  (mm)                  {"sectionBreak": 240}  (a new page when below 240 mm)
//   {"total": ["Total Expenses", "₹80.00"]}
//   {"table": {"columns": [{"title": "Date", "x": 37}], "bodySize": 8.5, "rows": [["…"]]}}
//   {"tickets": {"heading": "All Transactions", "sectionBreak": 240, "gapAfter": 4,
//                "columns": [...], "bodySize": 8, "countFields": ["adult_count"], "joiner": "+",
//                "currencySymbol": "₹", "leaveOut": ["<voided ticket id>"],
//                "counter": "G2"}}  (optional: only the tickets whose numbers carry this
//                counter code, "" those that carry none)
//   {"chart": {...}}  the visitors per hour as stacked bars (documents/hour_chart.hpp), with the
//                     pages' figures or counted by the host from the tickets it writes
// The tickets' heading and table head are written with the first ticket left in, so a period
// without any has no such section.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"

namespace duzov {

// The next batch of the period's tickets, opened, in list order: true with the batch filled,
// false when there are no more. An error ends the document with it.
using TicketBatches = std::function<Result<bool>(std::vector<json>& batch)>;

struct DocumentProgress {
  // Told how many tickets have been read so far, after each batch.
  std::function<void(std::size_t read)> onTickets;
  // Asked before each batch; true stops the document and removes its file.
  std::function<bool()> cancelled;
};

struct WrittenDocument {
  bool cancelled = false;
  int pages = 0;
  std::size_t tickets = 0;
};

// An error naming the block when the plan is not one; nothing is written then.
Status checkDocumentPlan(const json& plan);

// Lays the plan out into `file`. A plan that is not one, a file that cannot be written and an
// error of the ticket batches leave no file behind.
Result<WrittenDocument> writeDocumentPlan(const json& plan, const std::filesystem::path& file,
                                          const TicketBatches& tickets,
                                          const DocumentProgress& progress);

}  // namespace duzov
