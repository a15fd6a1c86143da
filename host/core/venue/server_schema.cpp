/*
 * Makes, checks and reads the venue's tables on the PostgreSQL server. foundVenue and
 * ensureServerSchema each run in one transaction that first takes the advisory push lock and
 * creates venue_schema if it is absent. Two counters at once are therefore serialised, and only
 * the first creates the other tables. venueKeyCheck only reads. The two writers roll the
 * transaction back on any error, and the lock ends with the commit or the rollback.
 */
#include "venue/server_schema.hpp"

namespace duzov {

namespace {

// These are plain CREATE statements without IF NOT EXISTS, so a second run fails; both callers run
// them only after finding venue_schema empty.
constexpr std::string_view kSchemaTables = R"sql(
CREATE TABLE venue_counters(
  code text PRIMARY KEY,
  last_contact timestamptz NOT NULL DEFAULT now(),
  last_seq bigint NOT NULL DEFAULT 0);
CREATE TABLE venue_rows(
  server_seq bigserial PRIMARY KEY,
  counter text NOT NULL REFERENCES venue_counters(code),
  counter_seq bigint NOT NULL,
  kind text NOT NULL,
  id text NOT NULL,
  day text NOT NULL,
  created text NOT NULL,
  body bytea NOT NULL,
  UNIQUE(counter, counter_seq));
CREATE INDEX venue_rows_by_row ON venue_rows(kind, id);
CREATE TABLE venue_conflicts(
  counter text NOT NULL REFERENCES venue_counters(code),
  counter_seq bigint NOT NULL,
  kind text NOT NULL,
  id text NOT NULL,
  day text NOT NULL,
  created text NOT NULL,
  body bytea NOT NULL,
  noticed timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY(counter, counter_seq));
)sql";

// Has IF NOT EXISTS, so it runs on every call before venue_schema is read.
constexpr std::string_view kSchemaTable =
    "CREATE TABLE IF NOT EXISTS venue_schema(version integer NOT NULL, venue_id text NOT NULL, "
    "key_check text)";

// Runs `work` in one transaction holding the push lock, so two counters making or joining the
// venue at once never both make the tables.
template <class Work>
auto underSchemaLock(PgConnection& server, Work work) -> decltype(work()) {
  if (Status begun = server.execute("BEGIN"); !begun) return Error{begun.error()};
  const auto locked = [&]() -> decltype(work()) {
    Result<PgRows> lock =
        server.query("SELECT pg_advisory_xact_lock($1)", {pgText(std::to_string(kVenuePushLock))});
    if (!lock) return Error{lock.error()};
    if (Status table = server.execute(kSchemaTable); !table) return Error{table.error()};
    return work();
  };
  // On failure the rollback's own result is ignored and the first error is returned; the advisory
  // lock goes with the transaction.
  auto outcome = locked();
  if (!outcome) {
    server.execute("ROLLBACK");
    return outcome;
  }
  // A failed commit is an error even when work succeeded, so nothing is reported as made unless
  // the server kept it.
  if (Status committed = server.execute("COMMIT"); !committed) return Error{committed.error()};
  return outcome;
}

}  // namespace

Status foundVenue(PgConnection& server, const std::string& keyCheck, std::string_view counter) {
  return underSchemaLock(server, [&]() -> Status {
    Result<PgRows> found = server.query("SELECT version FROM venue_schema");
    if (!found) return Error{found.error()};
    // Any row at all means a venue exists. key_check is not looked at, so a venue without one is
    // refused too.
    if (!found.value().empty()) {
      return Error{
          "This server already holds a venue; use Join venue, with the venue's recovery "
          "key (Admin, Backup on a counter of the venue)"};
    }
    if (Status tables = server.execute(kSchemaTables); !tables) return Error{tables.error()};
    // The venue id is drawn on the server from random() and the clock, then hashed to hex text.
    Result<PgRows> inserted = server.query(
        "INSERT INTO venue_schema(version, venue_id, key_check) VALUES ($1, md5(random()::text "
        "|| clock_timestamp()::text), $2)",
        {pgText(std::to_string(kVenueSchemaVersion)), pgText(keyCheck)});
    if (!inserted) return Error{inserted.error()};
    // The founding counter is enrolled in the same transaction, so a failure here also undoes the
    // tables and the schema row.
    Result<PgRows> counted = server.query("INSERT INTO venue_counters(code) VALUES ($1)",
                                          {pgText(std::string(counter))});
    if (!counted) return Error{counted.error()};
    return Done{};
  });
}

Result<std::string> venueKeyCheck(PgConnection& server) {
  // The table is checked first because selecting from a missing one would fail with PostgreSQL's
  // error instead of this message. "t" is the text form of true.
  Result<PgRows> table = server.query("SELECT to_regclass('venue_schema') IS NOT NULL");
  if (!table) return Error{table.error()};
  if (table.value().at(0).at(0) != "t") {
    return Error{"This server holds no venue yet: use Create venue on the venue's first counter"};
  }
  // Runs without the lock, since it only reads; an empty table also counts as no venue.
  Result<PgRows> found = server.query("SELECT coalesce(key_check, '') FROM venue_schema");
  if (!found) return Error{found.error()};
  if (found.value().empty()) {
    return Error{"This server holds no venue yet: use Create venue on the venue's first counter"};
  }
  return found.value()[0][0];
}

Result<std::string> ensureServerSchema(PgConnection& server) {
  // Two counters joining at once must not both make the tables: the first takes the lock and
  // makes them, the second then finds them.
  if (Status begun = server.execute("BEGIN"); !begun) return Error{begun.error()};
  const auto made = [&]() -> Result<std::string> {
    Result<PgRows> locked =
        server.query("SELECT pg_advisory_xact_lock($1)", {pgText(std::to_string(kVenuePushLock))});
    if (!locked) return Error{locked.error()};
    const Status table = server.execute(kSchemaTable);
    if (!table) return Error{table.error()};
    Result<PgRows> found = server.query("SELECT version, venue_id FROM venue_schema");
    if (!found) return Error{found.error()};
    if (found.value().empty()) {
      // A venue made here gets no key check, so venueKeyCheck later returns "" for it.
      if (Status tables = server.execute(kSchemaTables); !tables) return Error{tables.error()};
      Result<PgRows> inserted = server.query(
          "INSERT INTO venue_schema(version, venue_id) VALUES ($1, md5(random()::text || "
          "clock_timestamp()::text)) RETURNING venue_id",
          {pgText(std::to_string(kVenueSchemaVersion))});
      if (!inserted) return Error{inserted.error()};
      return inserted.value().at(0).at(0);
    }
    const std::string& version = found.value()[0][0];
    // Versions are compared as text, and any version other than this program's is refused, not
    // only a higher one: a stored "2" fails against 1.
    if (version != std::to_string(kVenueSchemaVersion)) {
      return Error{"the venue server's tables are of schema version " + version +
                   ", which this version of the program cannot use: update the program on this "
                   "counter"};
    }
    return found.value()[0][1];
  };
  Result<std::string> venue = made();
  if (!venue) {
    server.execute("ROLLBACK");
    return venue;
  }
  if (Status committed = server.execute("COMMIT"); !committed) return Error{committed.error()};
  return venue;
}

}  // namespace duzov
