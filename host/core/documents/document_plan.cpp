/*
 * Checks a report plan in full, then lays it out into a ReportDocument. layOut and writeTickets
 * read the same JSON with unchecked get and value calls, relying on checkDocumentPlan, which
 * writeDocumentPlan runs first. layOut walks the blocks twice: once to set up a visitors tally for
 * a counted chart, once to draw. Tickets are pulled a batch at a time, and each written ticket
 * also feeds the tally that a later counted chart draws from. On an error, a cancel or a failed
 * finish the file is removed.
 */
#include "documents/document_plan.hpp"

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>

#include "documents/hour_chart.hpp"
#include "documents/report_document.hpp"
#include "documents/ticket_row.hpp"
#include "documents/visitors_tally.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// Page bounds in mm for x positions and vertical places, and the largest font size in points; the
// checks accept both ends.
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kLargestFontSize = 72;

// Blocks are numbered from 1 in the message, so index 0 reads "block 1 has no …"; each `what`
// therefore starts with a verb phrase.
Error planError(std::size_t block, const std::string& what) {
  return Error{"The report's plan cannot be laid out: block " + std::to_string(block + 1) + " " +
               what + ". Update the program, or report this with the report you asked for."};
}

bool isTextPair(const json& value) {
  return value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string();
}

bool isNumberWithin(const json& value, double low, double high) {
  return value.is_number() && value.get<double>() >= low && value.get<double>() <= high;
}

// The columns of a table, or an error naming what is wrong with them.
Result<std::vector<DocumentColumn>> columnsOf(const json& table, std::size_t block) {
  const auto columns = table.find("columns");
  if (columns == table.end() || !columns->is_array() || columns->empty()) {
    return planError(block, "has no \"columns\" list");
  }
  std::vector<DocumentColumn> out;
  // Each column needs a text title and an x from 0 to 210 mm; the first bad column rejects the
  // whole table.
  for (const json& column : *columns) {
    if (!column.is_object() || !column.contains("title") || !column["title"].is_string() ||
        !column.contains("x") || !isNumberWithin(column["x"], 0, kPageWidthMm)) {
      return planError(block, "has a column without a \"title\" text and an \"x\" on the page");
    }
    out.push_back({column["title"].get<std::string>(), column["x"].get<double>()});
  }
  return out;
}

Status checkBodySize(const json& table, std::size_t block) {
  const auto size = table.find("bodySize");
  if (size == table.end() || !isNumberWithin(*size, 1, kLargestFontSize)) {
    return planError(block, "has no \"bodySize\" between 1 and 72 points");
  }
  return Done{};
}

Status checkTable(const json& table, std::size_t block) {
  if (!table.is_object()) return planError(block, "is a \"table\" that is not an object");
  // The columns are built here only to test them; layOut builds them again from the same JSON.
  if (Result<std::vector<DocumentColumn>> columns = columnsOf(table, block); !columns) {
    return Error{columns.error()};
  }
  if (Status size = checkBodySize(table, block); !size) return size;
  // An empty "rows" list passes, and then only the table head is drawn.
  const auto rows = table.find("rows");
  if (rows == table.end() || !rows->is_array()) return planError(block, "has no \"rows\" list");
  for (const json& row : *rows) {
    if (!row.is_array()) return planError(block, "has a row that is not a list of texts");
    for (const json& cell : row) {
      if (!cell.is_string()) return planError(block, "has a cell that is not a text");
    }
  }
  return Done{};
}

Status checkTickets(const json& tickets, std::size_t block) {
  if (!tickets.is_object()) return planError(block, "is a \"tickets\" that is not an object");
  if (Result<std::vector<DocumentColumn>> columns = columnsOf(tickets, block); !columns) {
    return Error{columns.error()};
  }
  if (Status size = checkBodySize(tickets, block); !size) return size;
  // Only presence and type are checked; an empty heading, joiner or currency symbol passes.
  for (const char* text : {"heading", "joiner", "currencySymbol"}) {
    if (!tickets.contains(text) || !tickets[text].is_string()) {
      return planError(block, std::string("has no \"") + text + "\" text");
    }
  }
  for (const char* place : {"sectionBreak", "gapAfter"}) {
    if (!tickets.contains(place) || !isNumberWithin(tickets[place], 0, kPageHeightMm)) {
      return planError(block, std::string("has no \"") + place + "\" on the page");
    }
  }
  // "counter" may be absent; when present it must be a text, which writeTickets compares with
  // ticketCounterCode of each ticket's number.
  if (const auto counter = tickets.find("counter");
      counter != tickets.end() && !counter->is_string()) {
    return planError(block, "has a \"counter\" that is no text");
  }
  for (const char* texts : {"countFields", "leaveOut"}) {
    const auto list = tickets.find(texts);
    if (list == tickets.end() || !list->is_array()) {
      return planError(block, std::string("has no \"") + texts + "\" list");
    }
    for (const json& item : *list) {
      if (!item.is_string()) {
        return planError(block, std::string("has a \"") + texts + "\" entry that is no text");
      }
    }
  }
  return Done{};
}

// `ticketsSeen` carries state across blocks in plan order: the first tickets block sets it, which
// rejects a second one and lets a later counted chart pass.
Status checkBlock(const json& block, std::size_t index, bool& ticketsSeen) {
  // Exactly one key per block: {"gap": 6} passes; {} and {"gap": 6, "heading": "x"} fail.
  if (!block.is_object() || block.size() != 1) {
    return planError(index, "is not an object with one key");
  }
  const std::string& kind = block.begin().key();
  const json& value = block.begin().value();
  if (kind == "heading") {
    if (!value.is_string()) return planError(index, "is a heading that is not a text");
  } else if (kind == "summary" || kind == "total") {
    if (!isTextPair(value)) return planError(index, "is a \"" + kind + "\" without two texts");
  } else if (kind == "gap" || kind == "sectionBreak") {
    if (!isNumberWithin(value, 0, kPageHeightMm)) {
      return planError(index, "is a \"" + kind + "\" that is no place on the page");
    }
  } else if (kind == "table") {
    return checkTable(value, index);
  } else if (kind == "chart" && isCountedChart(value)) {
    // The chart checks return fragments such as "has no \"heading\" text", which planError
    // prefixes with the block number.
    if (Status chart = checkCountedChart(value); !chart) return planError(index, chart.error());
    // Counted as the tickets are written, so it can only be drawn after them.
    if (!ticketsSeen) {
      return planError(index,
                       "counts its persons from the tickets but comes before the "
                       "\"tickets\" block");
    }
  } else if (kind == "chart") {
    if (Status chart = checkHourChart(value); !chart) return planError(index, chart.error());
  } else if (kind == "tickets") {
    if (ticketsSeen) return planError(index, "is a second \"tickets\" block");
    ticketsSeen = true;
    return checkTickets(value, index);
  } else {
    return planError(index, "is of a kind the host does not know (\"" + kind + "\")");
  }
  return Done{};
}

// A missing key or a non-text value yields an empty string rather than an error.
std::string textOf(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Called only on lists the checks proved to hold texts; get would throw on any other item.
std::vector<std::string> texts(const json& list) {
  std::vector<std::string> out;
  for (const json& item : list) out.push_back(item.get<std::string>());
  return out;
}

// The tickets' section: its heading and table head with the first ticket left in.
Result<WrittenDocument> writeTickets(ReportDocument& document, const json& block,
                                     const TicketBatches& batches, const DocumentProgress& progress,
                                     WrittenDocument written, VisitorsTally* visitors) {
  // Block index 0 is passed only because columnsOf needs one for its error text; the plan check
  // already proved the columns, so value() holds.
  const std::vector<DocumentColumn> columns = columnsOf(block, 0).value();
  const std::vector<std::string> leaveOutList = texts(block["leaveOut"]);
  const std::unordered_set<std::string> leaveOut(leaveOutList.begin(), leaveOutList.end());
  // One counter's report lists only the tickets whose numbers carry its code.
  const std::optional<std::string> counter =
      block.contains("counter") ? std::optional(block["counter"].get<std::string>()) : std::nullopt;
  const TicketRowStyle style{texts(block["countFields"]), block["joiner"].get<std::string>(),
                             block["currencySymbol"].get<std::string>()};
  std::vector<json> batch;
  // `read` counts every ticket taken from the batches, including those left out or of another
  // counter; it is what onTickets reports.
  std::size_t read = 0;
  for (;;) {
    // Asked before each batch, not each ticket, so a stop takes effect after the batch in hand;
    // the flagged result makes writeDocumentPlan remove the file.
    if (progress.cancelled && progress.cancelled()) {
      written.cancelled = true;
      return written;
    }
    batch.clear();
    // The batch was cleared first, so the callback fills an empty vector; an error ends the
    // document with it, and false ends the loop.
    Result<bool> more = batches(batch);
    if (!more) return Error{more.error()};
    if (!more.value()) break;
    read += batch.size();
    for (const json& ticket : batch) {
      // Entries that are not objects are skipped and not counted in written.tickets.
      if (!ticket.is_object()) continue;
      const auto id = ticket.find("id");
      if (id != ticket.end() && id->is_string() && leaveOut.contains(id->get<std::string>())) {
        continue;
      }
      if (counter && ticketCounterCode(textOf(ticket, "ticket_number")) != *counter) continue;
      // The section starts with the first kept ticket: if every ticket is left out or filtered, no
      // heading or head is written and gapAfter is skipped too.
      if (written.tickets == 0) {
        document.sectionBreak(block["sectionBreak"].get<double>());
        document.heading(block["heading"].get<std::string>());
        document.tableHead(columns, block["bodySize"].get<double>());
      }
      written.tickets += 1;
      // The tally sees exactly the tickets written to the table, after the leave-out and counter
      // filters.
      if (visitors != nullptr) visitors->add(ticket);
      document.tableRow(columns, ticketRow(ticket, style));
    }
    // Reported after each whole batch, e.g. 500 then 1000 with batches of 500, however many were
    // written.
    if (progress.onTickets) progress.onTickets(read);
  }
  if (written.tickets > 0) document.advance(block["gapAfter"].get<double>());
  return written;
}

Result<WrittenDocument> layOut(ReportDocument& document, const json& plan,
                               const TicketBatches& tickets, const DocumentProgress& progress) {
  // Every field read here was proved present and of the right type by checkDocumentPlan, which
  // writeDocumentPlan runs first.
  document.titleBlock({plan["title"].get<std::string>(), plan["periodLabel"].get<std::string>(),
                       plan["generatedLine"].get<std::string>()});
  WrittenDocument written;
  std::optional<VisitorsTally> visitors;
  // First pass: a counted chart's countFromTickets sets up the tally before the tickets block
  // runs, so writeTickets can feed it; without one, writeTickets gets nullptr.
  for (const json& block : plan["blocks"]) {
    if (block.contains("chart") && isCountedChart(block["chart"])) {
      visitors.emplace(block["chart"]["countFromTickets"]);
    }
  }
  for (const json& block : plan["blocks"]) {
    // begin() is the block's one key, as checkBlock required.
    const std::string& kind = block.begin().key();
    const json& value = block.begin().value();
    if (kind == "heading") {
      document.heading(value.get<std::string>());
    } else if (kind == "summary") {
      document.summaryLine(value[0].get<std::string>(), value[1].get<std::string>());
    } else if (kind == "total") {
      document.totalBar(value[0].get<std::string>(), value[1].get<std::string>());
    } else if (kind == "gap") {
      document.advance(value.get<double>());
    } else if (kind == "sectionBreak") {
      document.sectionBreak(value.get<double>());
    } else if (kind == "table") {
      const std::vector<DocumentColumn> columns = columnsOf(value, 0).value();
      document.tableHead(columns, value["bodySize"].get<double>());
      for (const json& row : value["rows"]) document.tableRow(columns, texts(row));
    } else if (kind == "chart" && isCountedChart(value)) {
      // As the pages' PDF: a period where no ticket stands has no chart.
      if (written.tickets > 0) drawHourChart(document, visitors->chart(value));
    } else if (kind == "chart") {
      drawHourChart(document, value);
    } else if (kind == "tickets") {
      // `written` is passed by value and replaced only when the section succeeds; an error or
      // cancel returns at once, skipping later blocks.
      Result<WrittenDocument> done = writeTickets(document, value, tickets, progress, written,
                                                  visitors ? &*visitors : nullptr);
      if (!done || done.value().cancelled) return done;
      written = done.value();
    }
  }
  return written;
}

}  // namespace

// The top-level texts and blocks list are checked first, then blocks in order; the first failure
// is returned.
Status checkDocumentPlan(const json& plan) {
  if (!plan.is_object()) return Error{"The report's plan is not a JSON object."};
  for (const char* text : {"title", "periodLabel", "generatedLine"}) {
    if (!plan.contains(text) || !plan[text].is_string()) {
      return Error{std::string("The report's plan has no \"") + text + "\" text."};
    }
  }
  if (!plan.contains("blocks") || !plan["blocks"].is_array()) {
    return Error{"The report's plan has no \"blocks\" list."};
  }
  bool ticketsSeen = false;
  for (std::size_t i = 0; i < plan["blocks"].size(); ++i) {
    if (Status block = checkBlock(plan["blocks"][i], i, ticketsSeen); !block) return block;
  }
  return Done{};
}

Result<WrittenDocument> writeDocumentPlan(const json& plan, const fs::path& file,
                                          const TicketBatches& tickets,
                                          const DocumentProgress& progress) {
  // The check runs before the file is created, so a plan that fails it leaves no file at all.
  if (Status checked = checkDocumentPlan(plan); !checked) return Error{checked.error()};
  Result<std::unique_ptr<ReportDocument>> created =
      ReportDocument::create(file, plan["title"].get<std::string>());
  if (!created) return Error{created.error()};
  ReportDocument& document = *created.value();
  Result<WrittenDocument> written = layOut(document, plan, tickets, progress);
  // finish runs even after an error or cancel, so the document is closed before its file is
  // removed.
  const Status finished = document.finish();
  if (!written || written.value().cancelled || !finished) {
    // A cut-short document is no report; a file that cannot be removed is one no one asked for.
    std::error_code ignored;
    // The error_code overload keeps a removal failure from throwing; the caller sees the layout's
    // or finish's outcome instead.
    fs::remove(file, ignored);
    // A layout error or cancel outranks a finish failure in what is returned.
    if (!written || written.value().cancelled) return written;
    return Error{finished.error()};
  }
  // The page count is set only on this path, for a complete and finished document.
  written.value().pages = document.pageCount();
  return written;
}

}  // namespace duzov
