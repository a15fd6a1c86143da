/*
 * Opens a period's tickets for a document. open makes a read-only connection, checks the record
 * schema and binds one ordered SELECT, and next then hands the tickets out in batches until the
 * statement runs dry. A row with the sealed prefix is opened under the data key, any other row as
 * an older envelope under the passphrases. Rows that give no JSON object only raise the unreadable
 * count.
 */
#include "documents/ticket_reader.hpp"

#include <optional>
#include <utility>

#include "keys/older_envelope.hpp"
#include "keys/sealed_record.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTicketKind = "transaction";

// The days' bounds as the record database compares them ("" is below every day, and
// "9999-99-99" above).
std::string lowest(const DayRange& days) { return days.from; }
// An empty to-day becomes a bound no stored day exceeds, so the range is open above; an empty
// from-day needs no such case.
std::string highest(const DayRange& days) { return days.to.empty() ? "9999-99-99" : days.to; }

}  // namespace

Result<std::unique_ptr<TicketReader>> TicketReader::open(const fs::path& database,
                                                         const DayRange& days,
                                                         TicketOpening opening) {
  Result<std::unique_ptr<SqliteConnection>> connection =
      SqliteConnection::open(database, SqliteConnection::Mode::readOnly);
  if (!connection) return Error{connection.error()};
  if (Status schema = checkRecordSchema(*connection.value()); !schema) {
    return Error{schema.error()};
  }
  // The order of the record commands' pages: the day's newest first, then the days before.
  Result<SqliteStatement> rows = connection.value()->prepare(
      "SELECT id, body FROM records WHERE kind = ?1 AND day >= ?2 AND day <= ?3 "
      "ORDER BY day DESC, seq DESC");
  if (!rows) return Error{rows.error()};
  rows.value().bindText(1, kTicketKind).bindText(2, lowest(days)).bindText(3, highest(days));
  return std::unique_ptr<TicketReader>(
      new TicketReader(std::move(connection).value(), std::move(rows).value(), std::move(opening)));
}

TicketReader::TicketReader(std::unique_ptr<SqliteConnection> connection, SqliteStatement rows,
                           TicketOpening opening)
    : connection_(std::move(connection)), rows_(std::move(rows)), opening_(std::move(opening)) {}

TicketReader::~TicketReader() = default;

Result<bool> TicketReader::next(std::vector<json>& batch, std::size_t size) {
  // The batch is cleared first, so a false return always comes with an empty batch.
  batch.clear();
  while (!finished_ && batch.size() < size) {
    Result<bool> row = rows_.step();
    if (!row) return Error{row.error()};
    if (!row.value()) {
      finished_ = true;
      // Ends the statement's read, so the log can be folded back while the document finishes.
      rows_.reset();
      break;
    }
    const std::string id = rows_.columnText(0);
    const std::string body = columnBody(rows_, 1);
    // A sealed row is opened with its id and kind as well as the key, so both are read before the
    // body.
    Result<std::string> text = body.starts_with(kSealedRecordPrefix)
                                   ? openRecord(opening_.key, kTicketKind, id, body)
                                   : openOlderEnvelope(body, opening_.passphrases);
    // Parsing does not throw. A failed open and text that is no JSON object both end as a
    // non-object and are counted below.
    json ticket = text ? json::parse(text.value(), nullptr, false) : json();
    if (!ticket.is_object()) {
      ++unreadable_;
      continue;
    }
    batch.push_back(std::move(ticket));
  }
  // The loop stops short of size only at the end of the rows, so false means no tickets remain,
  // not that a batch was all unreadable.
  return !batch.empty();
}

}  // namespace duzov
