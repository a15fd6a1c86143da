/*
 * Keeps, in the record database file itself, an outbox of rows of the shared kinds waiting to be
 * sent. Triggers on `records` put each new or changed row of a shared kind into venue_outbox under
 * the number in venue_state's 'next_seq'. They skip rows while 'applying' is 1, which applyPulled
 * sets so that rows pulled from elsewhere are not queued again. waiting and sent read and drop the
 * queue, and position keeps, per venue id, how far pulling has got. The restore keys compare
 * meta's 'restores' with 'restores_seen': guardSales makes writes of 'serial' rows abort while the
 * two differ, and settleRestore makes them equal again.
 */
#include "venue/counter_ledger.hpp"

#include "records/record_database.hpp"
#include "venue/sync_kinds.hpp"

namespace duzov {

namespace {

// "'transaction','commission',..." for the triggers' WHEN clauses; the kinds are fixed words.
std::string sharedKindList() {
  std::string list;
  for (const std::string_view kind : sharedKinds()) {
    if (!list.empty()) list += ",";
    list += "'" + std::string(kind) + "'";
  }
  return list;
}

// The record database's count of restores; a database never restored has no such row.
constexpr std::string_view kRestores =
    "coalesce((SELECT value FROM meta WHERE key = 'restores'), 0)";

// Counts one restore more, as the record database counts one.
constexpr const char* kCountRestore =
    "INSERT INTO meta(key, value) VALUES ('restores', 1) "
    "ON CONFLICT(key) DO UPDATE SET value = value + 1";

// True while the counter has not caught up after the last restore.
std::string restoreUnsettled() {
  // Both sides fall back to 0, so a database that was never restored and has no 'restores_seen'
  // row compares 0 with 0 and is settled.
  return std::string(kRestores) +
         " <> coalesce((SELECT value FROM venue_state WHERE key = 'restores_seen'), 0)";
}

// `text` as an SQL string literal.
std::string sqlText(std::string_view text) {
  // Each single quote is doubled, so the text it's becomes 'it''s'.
  std::string literal = "'";
  for (const char c : text) {
    if (c == '\'') literal += '\'';
    literal += c;
  }
  return literal + "'";
}

std::string ledgerSchema() {
  // Rows are queued only for a shared kind and only while 'applying' is 0.
  const std::string when = "NEW.kind IN (" + sharedKindList() +
                           ") AND (SELECT value FROM venue_state WHERE key = 'applying') = 0";
  // The trigger numbers the row from 'next_seq' and then advances it, so each queued row gets the
  // next number within the statement that fired the trigger.
  const std::string enqueue =
      "INSERT INTO venue_outbox(seq, kind, id, day, created, body) VALUES ((SELECT value FROM "
      "venue_state WHERE key = 'next_seq'), NEW.kind, NEW.id, NEW.day, NEW.created, NEW.body); "
      "UPDATE venue_state SET value = value + 1 WHERE key = 'next_seq'; ";
  // 'restores_seen' starts at the current restore count, so restores from before the ledger
  // existed never count as unsettled. The change trigger fires only when body, day or created
  // differ, and IS NOT treats NULLs as values, so rewriting the same values queues nothing.
  return "CREATE TABLE venue_outbox(seq INTEGER PRIMARY KEY, kind TEXT NOT NULL, "
         "id TEXT NOT NULL, day TEXT NOT NULL, created TEXT NOT NULL, body NOT NULL);"
         "CREATE INDEX venue_outbox_by_row ON venue_outbox(kind, id);"
         "CREATE TABLE venue_state(key TEXT PRIMARY KEY, value NOT NULL);"
         "INSERT INTO venue_state(key, value) VALUES ('next_seq', 1), ('applying', 0), "
         "('restores_seen', " +
         std::string(kRestores) +
         ");"
         "CREATE TRIGGER venue_outbox_put AFTER INSERT ON records WHEN " +
         when + " BEGIN " + enqueue +
         "END;"
         "CREATE TRIGGER venue_outbox_change AFTER UPDATE ON records WHEN " +
         when +
         " AND (OLD.body IS NOT NEW.body OR OLD.day IS NOT NEW.day OR OLD.created IS NOT "
         "NEW.created) BEGIN " +
         enqueue + "END;";
}

// The rows written before the join are shared too, oldest first.
std::string heldRowsQueued() {
  // This runs only right after the outbox is created, while it is still empty, so three held rows
  // get 1, 2 and 3 in records' seq order, and 'next_seq' becomes 4 for the triggers.
  return "INSERT INTO venue_outbox(seq, kind, id, day, created, body) SELECT "
         "row_number() OVER (ORDER BY seq), kind, id, day, created, body FROM records "
         "WHERE kind IN (" +
         sharedKindList() +
         ");"
         "UPDATE venue_state SET value = (SELECT count(*) FROM venue_outbox) + 1 "
         "WHERE key = 'next_seq';";
}

std::string positionKey(std::string_view venueId) { return "position:" + std::string(venueId); }

}  // namespace

CounterLedger::CounterLedger(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

Result<std::unique_ptr<CounterLedger>> CounterLedger::open(const std::filesystem::path& file,
                                                           bool shareHeldRows) {
  // readWrite does not create the file, so a missing database fails here.
  auto connection = SqliteConnection::open(file, SqliteConnection::Mode::readWrite);
  if (!connection) return Error{connection.error()};
  SqliteConnection& db = *connection.value();
  if (Status ours = checkRecordSchema(db); !ours) return Error{ours.error()};
  if (Status full = db.execute("PRAGMA synchronous = FULL"); !full) return Error{full.error()};
  // The check for the outbox and its creation share one write transaction, so two openers cannot
  // both create it; shareHeldRows matters only on that first creation.
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(db);
  if (!transaction) return Error{transaction.error()};
  Result<std::int64_t> joined = db.queryInteger(
      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'venue_outbox'");
  if (!joined) return Error{joined.error()};
  if (joined.value() == 0) {
    if (Status made = db.execute(ledgerSchema()); !made) return Error{made.error()};
    if (shareHeldRows) {
      if (Status queued = db.execute(heldRowsQueued()); !queued) return Error{queued.error()};
    }
  }
  if (Status committed = transaction.value().commit(); !committed) return Error{committed.error()};
  return std::unique_ptr<CounterLedger>(new CounterLedger(std::move(connection).value()));
}

// Rows come back in outbox order, and at most `limit` of them; SQLite reads a negative LIMIT as no
// limit.
Result<std::vector<VenueRow>> CounterLedger::waiting(std::int64_t limit) {
  Result<SqliteStatement> select = connection_->prepare(
      "SELECT seq, kind, id, day, created, body FROM venue_outbox ORDER BY seq LIMIT ?1");
  if (!select) return Error{select.error()};
  SqliteStatement& statement = select.value();
  statement.bindInteger(1, limit);
  std::vector<VenueRow> rows;
  for (;;) {
    Result<bool> row = statement.step();
    if (!row) return Error{row.error()};
    if (!row.value()) break;
    rows.push_back(VenueRow{"", statement.columnInteger(0), statement.columnText(1),
                            statement.columnText(2), statement.columnText(3),
                            statement.columnText(4), columnBody(statement, 5), 0});
  }
  return rows;
}

Result<std::int64_t> CounterLedger::waitingCount() {
  return connection_->queryInteger("SELECT count(*) FROM venue_outbox");
}

Result<std::int64_t> CounterLedger::waitingTickets() {
  return connection_->queryInteger("SELECT count(*) FROM venue_outbox WHERE kind = 'transaction'");
}

// Every row up to and including `counterSeq` goes, so sent(5) drops rows 1 to 5 and keeps 6 and
// up.
Status CounterLedger::sent(std::int64_t counterSeq) {
  Result<SqliteStatement> remove = connection_->prepare("DELETE FROM venue_outbox WHERE seq <= ?1");
  if (!remove) return Error{remove.error()};
  return remove.value().bindInteger(1, counterSeq).run();
}

// When 'next_seq' is already above serverLast, this returns false, and the transaction is dropped
// without having written anything.
Result<bool> CounterLedger::moveAbove(std::int64_t serverLast) {
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(*connection_);
  if (!transaction) return Error{transaction.error()};
  Result<std::int64_t> next =
      connection_->queryInteger("SELECT value FROM venue_state WHERE key = 'next_seq'");
  if (!next) return Error{next.error()};
  if (next.value() > serverLast) return false;
  // Every new number is above every old one, so no two rows ever share a number mid-way.
  Result<SqliteStatement> move = connection_->prepare(
      "UPDATE venue_outbox SET seq = seq + ?1 - (SELECT min(seq) FROM venue_outbox) + 1");
  if (!move) return Error{move.error()};
  if (Status moved = move.value().bindInteger(1, serverLast).run(); !moved) {
    return Error{moved.error()};
  }
  // In the same example 'next_seq' becomes max(10, 15) + 1 = 16; with an empty outbox it becomes
  // max(10, 0) + 1 = 11.
  Result<SqliteStatement> sequence = connection_->prepare(
      "UPDATE venue_state SET value = max(?1, (SELECT coalesce(max(seq), 0) FROM venue_outbox)) "
      "+ 1 WHERE key = 'next_seq'");
  if (!sequence) return Error{sequence.error()};
  if (Status renumbered = sequence.value().bindInteger(1, serverLast).run(); !renumbered) {
    return Error{renumbered.error()};
  }
  // In the same transaction, so the counter that moved them also catches up before it sells.
  if (Status counted = connection_->execute(kCountRestore); !counted) {
    return Error{counted.error()};
  }
  if (Status committed = transaction.value().commit(); !committed) return Error{committed.error()};
  return true;
}

Status CounterLedger::guardSales(std::string_view refusal) {
  // Each call drops and recreates both triggers, so the latest refusal text replaces the earlier
  // one. A write of a 'serial' row aborts with that text only while the restore counts differ.
  const std::string when = " ON records WHEN NEW.kind = 'serial' AND " + restoreUnsettled() +
                           " BEGIN SELECT RAISE(ABORT, " + sqlText(refusal) + "); END;";
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(*connection_);
  if (!transaction) return Error{transaction.error()};
  if (Status made = connection_->execute(
          "DROP TRIGGER IF EXISTS venue_restored_serial_put;"
          "DROP TRIGGER IF EXISTS venue_restored_serial_change;"
          "CREATE TRIGGER venue_restored_serial_put BEFORE INSERT" +
          when + "CREATE TRIGGER venue_restored_serial_change BEFORE UPDATE" + when);
      !made) {
    return made;
  }
  return transaction.value().commit();
}

// Gives the current restore count when the counters differ, and no value when they are settled;
// the count is meant to be passed to settleRestore.
Result<std::optional<std::int64_t>> CounterLedger::unsettledRestore() {
  Result<std::int64_t> unsettled = connection_->queryInteger("SELECT " + restoreUnsettled());
  if (!unsettled) return Error{unsettled.error()};
  if (unsettled.value() == 0) return std::optional<std::int64_t>{};
  Result<std::int64_t> restores = connection_->queryInteger("SELECT " + std::string(kRestores));
  if (!restores) return Error{restores.error()};
  return std::optional<std::int64_t>{restores.value()};
}

Status CounterLedger::forgetPosition(std::string_view venueId) {
  Result<SqliteStatement> forget = connection_->prepare("DELETE FROM venue_state WHERE key = ?1");
  if (!forget) return Error{forget.error()};
  return forget.value().bindText(1, positionKey(venueId)).run();
}

Status CounterLedger::settleRestore(std::int64_t restores) {
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(*connection_);
  if (!transaction) return Error{transaction.error()};
  // Together with the test below this acts as a compare-and-set, all inside one write transaction.
  Result<std::int64_t> now = connection_->queryInteger("SELECT " + std::string(kRestores));
  if (!now) return Error{now.error()};
  // Restored again meanwhile: that restore is caught up with by the next round.
  if (now.value() != restores) return Done{};
  // The pages draw a day's next number above the highest of this counter's tickets it holds
  // when the day has no serial, so the serials kept from before cannot number a ticket again.
  if (Status cleared = connection_->execute("DELETE FROM records WHERE kind = 'serial'");
      !cleared) {
    return cleared;
  }
  // Writing the restore count as seen makes restoreUnsettled false, so the guard triggers stop
  // refusing writes of serials.
  Result<SqliteStatement> seen = connection_->prepare(
      "INSERT INTO venue_state(key, value) VALUES ('restores_seen', ?1) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!seen) return Error{seen.error()};
  if (Status kept = seen.value().bindInteger(1, restores).run(); !kept) return kept;
  // The 'generation' bump marks the records as changed, as applyPulled does.
  if (Status bumped =
          connection_->execute("UPDATE meta SET value = value + 1 WHERE key = 'generation'");
      !bumped) {
    return bumped;
  }
  return transaction.value().commit();
}

Result<std::int64_t> CounterLedger::position(std::string_view venueId) {
  Result<SqliteStatement> select =
      connection_->prepare("SELECT value FROM venue_state WHERE key = ?1");
  if (!select) return Error{select.error()};
  select.value().bindText(1, positionKey(venueId));
  Result<bool> row = select.value().step();
  if (!row) return Error{row.error()};
  // A venue whose position has never been written is at 0.
  return row.value() ? select.value().columnInteger(0) : 0;
}

Status CounterLedger::applyPulled(std::string_view venueId, const std::vector<VenueRow>& rows) {
  // An empty pull opens no transaction and leaves the position as it is.
  if (rows.empty()) return Done{};
  SqliteConnection& db = *connection_;
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(db);
  if (!transaction) return Error{transaction.error()};
  // With 'applying' at 1 the outbox triggers skip the rows written below. Any early return drops
  // the transaction, whose destructor rolls back, so 'applying' never stays at 1.
  if (Status on = db.execute("UPDATE venue_state SET value = 1 WHERE key = 'applying'"); !on) {
    return on;
  }
  Result<SqliteStatement> keepFirst = db.prepare(
      "INSERT INTO records(kind, id, day, created, body) VALUES (?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(kind, id) DO NOTHING");
  // For kinds not kept append-only, the pulled row replaces the local one, except while the local
  // row of that kind and id is still in the outbox, where the unsent local version is kept.
  Result<SqliteStatement> takeNewest = db.prepare(
      "INSERT INTO records(kind, id, day, created, body) SELECT ?1, ?2, ?3, ?4, ?5 "
      "WHERE NOT EXISTS (SELECT 1 FROM venue_outbox WHERE kind = ?1 AND id = ?2) "
      "ON CONFLICT(kind, id) DO UPDATE SET day = excluded.day, created = excluded.created, "
      "body = excluded.body");
  if (!keepFirst) return Error{keepFirst.error()};
  if (!takeNewest) return Error{takeNewest.error()};
  for (const VenueRow& row : rows) {
    const SyncPolicy policy = syncPolicy(row.kind);
    // A kind this version keeps on each counter is never taken from another one.
    if (policy == SyncPolicy::counterOnly) continue;
    // appendOnly kinds keep whichever row arrived first, and the conflict does nothing.
    SqliteStatement& statement =
        policy == SyncPolicy::appendOnly ? keepFirst.value() : takeNewest.value();
    statement.bindText(1, row.kind).bindText(2, row.id).bindText(3, row.day);
    statement.bindText(4, row.created);
    bindBody(statement, 5, row.body);
    // run() resets and clears the bindings each time, so the same two statements serve every row.
    if (Status applied = statement.run(); !applied) return applied;
  }
  if (Status off = db.execute("UPDATE venue_state SET value = 0 WHERE key = 'applying'"); !off) {
    return off;
  }
  Result<SqliteStatement> reached = db.prepare(
      "INSERT INTO venue_state(key, value) VALUES (?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!reached) return Error{reached.error()};
  // The venue's position becomes the serverSeq of the last row in `rows`.
  reached.value().bindText(1, positionKey(venueId)).bindInteger(2, rows.back().serverSeq);
  if (Status moved = reached.value().run(); !moved) return moved;
  // A backup made after this sees that the records changed.
  if (Status bumped = db.execute("UPDATE meta SET value = value + 1 WHERE key = 'generation'");
      !bumped) {
    return bumped;
  }
  return transaction.value().commit();
}

}  // namespace duzov
