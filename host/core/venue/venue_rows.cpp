#include "venue/venue_rows.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

#include "venue/server_schema.hpp"
#include "venue/sync_kinds.hpp"

namespace duzov {

namespace {

std::int64_t numberCell(const std::string& cell) {
  std::int64_t number = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), number);
  return number;
}

// A PostgreSQL array literal of texts: each element quoted, its quotes and backslashes escaped.
std::string textArray(const std::vector<std::string>& elements) {
  std::string literal = "{";
  for (const std::string& element : elements) {
    if (literal.size() > 1) literal += ',';
    literal += '"';
    for (const char c : element) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// A bytea[] literal: each body in bytea's hex form, so every byte goes as it is.
std::string byteaArray(const std::vector<const std::string*>& bodies) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string literal = "{";
  for (const std::string* body : bodies) {
    if (literal.size() > 1) literal += ',';
    literal += "\"\\\\x";
    for (const char c : *body) {
      const auto byte = static_cast<unsigned char>(c);
      literal += kHex[byte >> 4];
      literal += kHex[byte & 15];
    }
    literal += '"';
  }
  return literal + "}";
}

// Rows bound for one table, as the columns of one INSERT ... SELECT FROM unnest(...).
struct RowColumns {
  std::vector<std::string> seqs, kinds, ids, days, createds;
  std::vector<const std::string*> bodies;

  void add(const VenueRow& row) {
    seqs.push_back(std::to_string(row.counterSeq));
    kinds.push_back(row.kind);
    ids.push_back(row.id);
    days.push_back(row.day);
    createds.push_back(row.created);
    bodies.push_back(&row.body);
  }

  // Inserted in the batch's order, so the server's numbers follow the counter's.
  Status insertInto(PgConnection& server, std::string_view table, std::string_view counter) const {
    if (seqs.empty()) return Done{};
    Result<PgRows> inserted = server.query(
        "INSERT INTO " + std::string(table) +
            "(counter, counter_seq, kind, id, day, created, body) "
            "SELECT $1, s, k, i, d, c, b FROM unnest($2::bigint[], $3::text[], $4::text[], "
            "$5::text[], $6::text[], $7::bytea[]) WITH ORDINALITY AS r(s, k, i, d, c, b, n) "
            "ORDER BY n",
        {pgText(std::string(counter)), pgText(textArray(seqs)), pgText(textArray(kinds)),
         pgText(textArray(ids)), pgText(textArray(days)), pgText(textArray(createds)),
         pgText(byteaArray(bodies))});
    if (!inserted) return Error{inserted.error()};
    return Done{};
  }
};

using RowKey = std::pair<std::string, std::string>;  // kind, id

// What the server holds under the batch's numbers of this counter (in either table).
Result<std::map<std::int64_t, std::array<std::string, 3>>> heldUnderNumbers(
    PgConnection& server, std::string_view counter, const std::vector<VenueRow>& rows) {
  std::vector<std::string> seqs;
  seqs.reserve(rows.size());
  for (const VenueRow& row : rows) seqs.push_back(std::to_string(row.counterSeq));
  Result<PgRows> found = server.query(
      "SELECT counter_seq, kind, id, body FROM venue_rows "
      "WHERE counter = $1 AND counter_seq = ANY($2::bigint[]) "
      "UNION ALL SELECT counter_seq, kind, id, body FROM venue_conflicts "
      "WHERE counter = $1 AND counter_seq = ANY($2::bigint[])",
      {pgText(std::string(counter)), pgText(textArray(seqs))});
  if (!found) return Error{found.error()};
  std::map<std::int64_t, std::array<std::string, 3>> held;
  for (const std::vector<std::string>& cells : found.value()) {
    held[numberCell(cells.at(0))] = {cells.at(1), cells.at(2),
                                     byteaBytes(cells.at(3)).value_or("")};
  }
  return held;
}

// The bodies the venue already shares under the batch's append-only rows' kinds and ids.
Result<std::map<RowKey, std::string>> sharedBodies(PgConnection& server,
                                                   const std::vector<VenueRow>& rows) {
  std::vector<std::string> kinds;
  std::vector<std::string> ids;
  for (const VenueRow& row : rows) {
    if (syncPolicy(row.kind) != SyncPolicy::appendOnly) continue;
    kinds.push_back(row.kind);
    ids.push_back(row.id);
  }
  std::map<RowKey, std::string> shared;
  if (kinds.empty()) return shared;
  Result<PgRows> found = server.query(
      "SELECT v.kind, v.id, v.body FROM venue_rows v "
      "JOIN unnest($1::text[], $2::text[]) AS r(k, i) ON v.kind = r.k AND v.id = r.i "
      "ORDER BY v.server_seq",
      {pgText(textArray(kinds)), pgText(textArray(ids))});
  if (!found) return Error{found.error()};
  for (const std::vector<std::string>& cells : found.value()) {
    shared.try_emplace(RowKey{cells.at(0), cells.at(1)}, byteaBytes(cells.at(2)).value_or(""));
  }
  return shared;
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
    // The batch is settled in a fixed number of statements, not a few per row: every round
    // trip costs a millisecond or more on a venue's network, and a counter back from a day
    // away, or one starting a venue with a year of records, pushes tens of thousands of rows.
    Result<std::map<std::int64_t, std::array<std::string, 3>>> held =
        heldUnderNumbers(server, counter, rows);
    if (!held) return Error{held.error()};
    Result<std::map<RowKey, std::string>> shared = sharedBodies(server, rows);
    if (!shared) return Error{shared.error()};
    PushOutcome outcome;
    RowColumns stored;
    RowColumns setAside;
    std::int64_t highest = 0;
    for (const VenueRow& row : rows) {
      highest = std::max(highest, row.counterSeq);
      // A number the server holds already: the same row pushed again (its answer was lost),
      // or a counter whose records are older than the venue's.
      if (const auto known = held.value().find(row.counterSeq); known != held.value().end()) {
        const std::array<std::string, 3>& cells = known->second;
        if (cells[0] != row.kind || cells[1] != row.id || cells[2] != row.body) {
          return Error{"the venue server holds another row under number " +
                       std::to_string(row.counterSeq) + " of counter " + std::string(counter) +
                       ": this counter's records are older than the venue's"};
        }
        ++outcome.already;
        continue;
      }
      if (syncPolicy(row.kind) == SyncPolicy::appendOnly) {
        const auto [first, isNew] = shared.value().try_emplace(RowKey{row.kind, row.id}, row.body);
        if (!isNew) {
          if (first->second == row.body) {
            ++outcome.already;
          } else {
            setAside.add(row);
            ++outcome.setAside;
          }
          continue;
        }
      }
      stored.add(row);
      ++outcome.stored;
    }
    if (Status put = stored.insertInto(server, "venue_rows", counter); !put)
      return Error{put.error()};
    if (Status aside = setAside.insertInto(server, "venue_conflicts", counter); !aside) {
      return Error{aside.error()};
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
