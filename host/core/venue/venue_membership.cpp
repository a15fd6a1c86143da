/*
 * Keeps a counter's venue membership as key-value rows in its own SQLite record database, beside
 * its outbox. keepMembership has CounterLedger set up the outbox first, then upserts the five kept
 * settings in one transaction. readMembership opens the file read-only and treats a missing
 * venue_state table, or any missing key, as a counter alone. endMembership drops the outbox, its
 * triggers and the settings in one immediate transaction and leaves the records table alone. The
 * password is never written here, so settings that are read back always carry an empty one.
 */
#include "venue/venue_membership.hpp"

#include <array>
#include <utility>

#include "records/record_database.hpp"
#include "venue/counter_ledger.hpp"

namespace duzov {

namespace {

// The settings' keys in venue_state; the password is never among them.
constexpr std::array<std::pair<const char*, std::string VenueSettings::*>, 5> kKeptSettings{{
    {"setting:host", &VenueSettings::host},
    {"setting:port", &VenueSettings::port},
    {"setting:database", &VenueSettings::database},
    {"setting:user", &VenueSettings::user},
    {"setting:counter", &VenueSettings::counterCode},
}};

// The table is looked up first because a SELECT on a missing venue_state would fail instead of
// reporting a counter alone.
Result<bool> hasVenueState(SqliteConnection& db) {
  Result<std::int64_t> found = db.queryInteger(
      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'venue_state'");
  if (!found) return Error{found.error()};
  return found.value() > 0;
}

}  // namespace

Result<std::optional<VenueSettings>> readMembership(const std::filesystem::path& databaseFile) {
  // The read-only mode means reading membership never creates or changes the database file.
  auto connection = SqliteConnection::open(databaseFile, SqliteConnection::Mode::readOnly);
  if (!connection) return Error{connection.error()};
  SqliteConnection& db = *connection.value();
  Result<bool> joined = hasVenueState(db);
  if (!joined) return Error{joined.error()};
  if (!joined.value()) return std::optional<VenueSettings>{};
  Result<SqliteStatement> select = db.prepare("SELECT value FROM venue_state WHERE key = ?1");
  if (!select) return Error{select.error()};
  VenueSettings settings;
  for (const auto& [key, field] : kKeptSettings) {
    SqliteStatement& statement = select.value();
    // One prepared statement serves all five keys; it is reset before each rebind so the previous
    // step's row is not reused.
    statement.reset();
    statement.bindText(1, key);
    Result<bool> row = statement.step();
    if (!row) return Error{row.error()};
    // An outbox without settings (a venue's tests, or a leave cut short) is no membership.
    if (!row.value()) return std::optional<VenueSettings>{};
    // The member pointer writes the value into the field paired with this key.
    settings.*field = statement.columnText(0);
  }
  return std::optional<VenueSettings>{std::move(settings)};
}

Status keepMembership(const std::filesystem::path& databaseFile, const VenueSettings& settings,
                      bool shareHeldRows) {
  // The outbox is opened before any setting is written, so a failure there leaves no settings
  // behind.
  Result<std::unique_ptr<CounterLedger>> ledger = CounterLedger::open(databaseFile, shareHeldRows);
  if (!ledger) return Error{ledger.error()};
  auto connection = SqliteConnection::open(databaseFile, SqliteConnection::Mode::readWrite);
  if (!connection) return Error{connection.error()};
  SqliteConnection& db = *connection.value();
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(db);
  if (!transaction) return Error{transaction.error()};
  Result<SqliteStatement> keep = db.prepare(
      "INSERT INTO venue_state(key, value) VALUES (?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!keep) return Error{keep.error()};
  // The upsert lets a repeated join overwrite each key's value instead of failing on the duplicate
  // key.
  for (const auto& [key, field] : kKeptSettings) {
    SqliteStatement& statement = keep.value();
    statement.reset();
    statement.bindText(1, key).bindText(2, settings.*field);
    // The first failing key returns before the commit below is reached.
    if (Status kept = statement.run(); !kept) return kept;
  }
  return transaction.value().commit();
}

Status endMembership(const std::filesystem::path& databaseFile) {
  auto connection = SqliteConnection::open(databaseFile, SqliteConnection::Mode::readWrite);
  if (!connection) return Error{connection.error()};
  // BEGIN IMMEDIATE takes the write lock before the first drop. IF EXISTS makes a second call, or
  // a call on a counter that never joined, run without error.
  return connection.value()->execute(
      "BEGIN IMMEDIATE;"
      "DROP TRIGGER IF EXISTS venue_outbox_put;"
      "DROP TRIGGER IF EXISTS venue_outbox_change;"
      "DROP TRIGGER IF EXISTS venue_restored_serial_put;"
      "DROP TRIGGER IF EXISTS venue_restored_serial_change;"
      "DROP TABLE IF EXISTS venue_outbox;"
      "DROP TABLE IF EXISTS venue_state;"
      "COMMIT;");
}

}  // namespace duzov
