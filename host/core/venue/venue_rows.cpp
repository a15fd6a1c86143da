#include "venue/venue_rows.hpp"

#include <algorithm>
#include <charconv>

#include "venue/server_schema.hpp"
#include "venue/sync_kinds.hpp"

namespace duzov {

namespace {

std::int64_t numberCell(const std::string& cell) {
  std::int64_t number = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), number);
  return number;
}

std::vector<PgValue> rowValues(std::string_view counter, const VenueRow& row) {
  return {pgText(std::string(counter)),
          pgText(std::to_string(row.counterSeq)),
          pgText(row.kind),
          pgText(row.id),
          pgText(row.day),
          pgText(row.created),
          pgBytes(row.body)};
}

Result<std::vector<VenueRow>> rowsOf(Result<PgRows> found, bool withServerSeq) {
  if (!found) return Error{found.error()};
  std::vector<VenueRow> rows;
  rows.reserve(found.value().size());
  for (const std::vector<std::string>& cells : found.value()) {
    std::optional<std::string> body = byteaBytes(cells.at(7));
    if (!body) return Error{"the venue server gave a row body that is not bytea"};
    rows.push_back(VenueRow{cells[1], numberCell(cells[2]), cells[3], cells[4], cells[5], cells[6],
                            std::move(*body), withServerSeq ? numberCell(cells[0]) : 0});
  }
  return rows;
}

// One row inside the push's transaction.
Result<PushOutcome> pushRow(PgConnection& server, std::string_view counter, const VenueRow& row) {
  const std::vector<PgValue> values = rowValues(counter, row);
  // This counter's number already taken: the same row again (a push whose answer was lost), or
  // another row, which only a counter whose records went back in time sends.
  Result<PgRows> numbered = server.query(
      "SELECT kind = $3 AND id = $4 AND body = $5 FROM venue_rows "
      "WHERE counter = $1 AND counter_seq = $2::bigint "
      "UNION ALL SELECT kind = $3 AND id = $4 AND body = $5 FROM venue_conflicts "
      "WHERE counter = $1 AND counter_seq = $2::bigint",
      {values[0], values[1], values[2], values[3], values[6]});
  if (!numbered) return Error{numbered.error()};
  if (!numbered.value().empty()) {
    if (numbered.value()[0][0] != "t") {
      return Error{"the venue server holds another row under number " +
                   std::to_string(row.counterSeq) + " of counter " + std::string(counter) +
                   ": this counter's records are older than the venue's"};
    }
    return PushOutcome{0, 1, 0};
  }
  if (syncPolicy(row.kind) == SyncPolicy::appendOnly) {
    Result<PgRows> stored =
        server.query("SELECT body = $2 FROM venue_rows WHERE kind = $1 AND id = $3 LIMIT 1",
                     {pgText(row.kind), pgBytes(row.body), pgText(row.id)});
    if (!stored) return Error{stored.error()};
    if (!stored.value().empty()) {
      if (stored.value()[0][0] == "t") return PushOutcome{0, 1, 0};
      Result<PgRows> aside = server.query(
          "INSERT INTO venue_conflicts(counter, counter_seq, kind, id, day, created, body) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7)",
          values);
      if (!aside) return Error{aside.error()};
      return PushOutcome{0, 0, 1};
    }
  }
  Result<PgRows> inserted = server.query(
      "INSERT INTO venue_rows(counter, counter_seq, kind, id, day, created, body) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7)",
      values);
  if (!inserted) return Error{inserted.error()};
  return PushOutcome{1, 0, 0};
}

}  // namespace

Result<PushOutcome> pushRows(PgConnection& server, std::string_view counter,
                             const std::vector<VenueRow>& rows) {
  if (Status begun = server.execute("BEGIN"); !begun) return Error{begun.error()};
  const auto pushed = [&]() -> Result<PushOutcome> {
    // A bigserial's numbers are handed out when a row is inserted, not when its transaction
    // commits, so without this lock a push could commit row 12 while row 11's push is still
    // open, and a counter pulling "after 12" would skip 11 for ever. Holding one lock from the
    // first insert to the commit makes the server's order the order of commits; the lock goes
    // only once the commit is visible. A push is one short transaction and a venue has a few
    // counters, so waiting for it costs little, and the same order settles which venue-wide
    // row is the newest on every counter.
    Result<PgRows> locked =
        server.query("SELECT pg_advisory_xact_lock($1)", {pgText(std::to_string(kVenuePushLock))});
    if (!locked) return Error{locked.error()};
    Result<PgRows> contact = server.query(
        "INSERT INTO venue_counters(code) VALUES ($1) "
        "ON CONFLICT(code) DO UPDATE SET last_contact = now()",
        {pgText(std::string(counter))});
    if (!contact) return Error{contact.error()};
    PushOutcome outcome;
    std::int64_t highest = 0;
    for (const VenueRow& row : rows) {
      Result<PushOutcome> one = pushRow(server, counter, row);
      if (!one) return Error{one.error()};
      outcome.stored += one.value().stored;
      outcome.already += one.value().already;
      outcome.setAside += one.value().setAside;
      highest = std::max(highest, row.counterSeq);
    }
    Result<PgRows> last = server.query(
        "UPDATE venue_counters SET last_seq = greatest(last_seq, $2::bigint) WHERE code = $1",
        {pgText(std::string(counter)), pgText(std::to_string(highest))});
    if (!last) return Error{last.error()};
    return outcome;
  };
  Result<PushOutcome> outcome = pushed();
  if (!outcome) {
    server.execute("ROLLBACK");
    return outcome;
  }
  if (Status committed = server.execute("COMMIT"); !committed) return Error{committed.error()};
  return outcome;
}

Result<std::vector<VenueRow>> pullRows(PgConnection& server, std::int64_t after,
                                       std::int64_t limit) {
  return rowsOf(server.query("SELECT server_seq, counter, counter_seq, kind, id, day, created, "
                             "body FROM venue_rows WHERE server_seq > $1::bigint "
                             "ORDER BY server_seq LIMIT $2::bigint",
                             {pgText(std::to_string(after)), pgText(std::to_string(limit))}),
                true);
}

Result<std::int64_t> counterLastSeq(PgConnection& server, std::string_view counter) {
  Result<PgRows> found = server.query("SELECT last_seq FROM venue_counters WHERE code = $1",
                                      {pgText(std::string(counter))});
  if (!found) return Error{found.error()};
  return found.value().empty() ? 0 : numberCell(found.value()[0][0]);
}

Result<std::vector<VenueRow>> setAsideRows(PgConnection& server) {
  return rowsOf(server.query("SELECT 0, counter, counter_seq, kind, id, day, created, body "
                             "FROM venue_conflicts ORDER BY noticed, counter, counter_seq"),
                false);
}

}  // namespace duzov
