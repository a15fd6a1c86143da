#include "records/record_database.hpp"

#include <utility>

#include "base/base64.hpp"
#include "base/utf8_text.hpp"
#include "keys/sealed_record.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// "ZUVD" in the file header tells our database from any other SQLite file.
constexpr std::int64_t kApplicationId = 0x5A555644;
constexpr std::int64_t kSchemaVersion = 1;

// Every text the day rule accepts (its shape only) sorts between these two, so an open side of a
// range is a plain bound.
constexpr std::string_view kNoDayBelow = "";
constexpr std::string_view kNoDayAbove = "9999-99-99";

constexpr std::string_view kSchema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE records(
  seq INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  id TEXT NOT NULL,
  day TEXT NOT NULL,
  created TEXT NOT NULL,
  body NOT NULL,
  UNIQUE(kind, id));
CREATE INDEX records_by_day ON records(kind, day, seq);
CREATE TABLE meta(key TEXT PRIMARY KEY, value NOT NULL);
INSERT INTO meta(key, value) VALUES ('database_id', lower(hex(randomblob(16)))), ('generation', 0);
PRAGMA application_id = 1515542084;
PRAGMA user_version = 1;
COMMIT;
)sql";
static_assert(kApplicationId == 1515542084);

// Sealed records begin "ZK1:" (kSealedRecordPrefix); a Base64 body is kept as bytes, so the
// prefix is compared as text.
constexpr std::string_view kOlderRow = "CAST(substr(body, 1, 4) AS TEXT) <> 'ZK1:'";
static_assert(kSealedRecordPrefix == "ZK1:");

std::string_view lowerBound(const DayRange& days) {
  return days.from.empty() ? kNoDayBelow : std::string_view(days.from);
}

std::string_view upperBound(const DayRange& days) {
  return days.to.empty() ? kNoDayAbove : std::string_view(days.to);
}

std::string describe(std::size_t index, const RecordOp& op) {
  return "operation " + std::to_string(index) + " (put " + op.kind + "/" + op.id + ")";
}

// "file:" URI that opens `file` read-only, for ATTACH.
std::string readOnlyUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : fs::absolute(file).generic_string()) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' ||
                       c == '.' || c == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    }
  }
  return uri + "?mode=ro";
}

}  // namespace

// A body that is canonical Base64 (the sealed envelopes) is kept as its bytes, a quarter
// smaller on the disk; any other text is kept as it is. Reading turns the bytes back into the
// one Base64 text they have, so the round trip is exact.
void bindBody(SqliteStatement& statement, int index, const std::string& body) {
  if (!body.empty()) {
    if (Result<std::string> bytes = decodeBase64(body)) {
      statement.bindBlob(index, bytes.value());
      return;
    }
  }
  statement.bindText(index, body);
}

std::string columnBody(SqliteStatement& statement, int index) {
  if (statement.columnIsBlob(index)) return encodeBase64(statement.columnBlob(index));
  return statement.columnText(index);
}

struct RecordDatabase::Statements {
  SqliteStatement select;
  SqliteStatement upsert;
  SqliteStatement remove;
  SqliteStatement clear;
  SqliteStatement bump;
  SqliteStatement firstPage;
  SqliteStatement restOfDay;
  SqliteStatement daysBefore;
  SqliteStatement count;
  SqliteStatement olderRows;
};

Status checkRecordSchema(SqliteConnection& connection) {
  Result<std::int64_t> application = connection.queryInteger("PRAGMA application_id");
  if (!application) return Error{application.error()};
  if (application.value() != kApplicationId) {
    return Error{pathToText(connection.file()) + ": the file is not a ZUVO Duzov record database"};
  }
  Result<std::int64_t> version = connection.queryInteger("PRAGMA user_version");
  if (!version) return Error{version.error()};
  if (version.value() != kSchemaVersion) {
    return Error{pathToText(connection.file()) + ": the record database has schema version " +
                 std::to_string(version.value()) + ", which this version cannot read"};
  }
  return Done{};
}

Result<DatabaseStamp> readStamp(SqliteConnection& connection) {
  Result<std::string> id = connection.queryText("SELECT value FROM meta WHERE key = 'database_id'");
  if (!id) return Error{id.error()};
  Result<std::int64_t> generation =
      connection.queryInteger("SELECT value FROM meta WHERE key = 'generation'");
  if (!generation) return Error{generation.error()};
  return DatabaseStamp{id.value(), generation.value()};
}

RecordDatabase::RecordDatabase(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

RecordDatabase::~RecordDatabase() = default;

Result<std::unique_ptr<RecordDatabase>> RecordDatabase::open(const fs::path& file) {
  auto connection = SqliteConnection::open(file, SqliteConnection::Mode::create);
  if (!connection) return Error{connection.error()};
  SqliteConnection& db = *connection.value();

  // Reading the header and the schema is what tells a foreign or damaged file; nothing is
  // written to a file until it has proved to be ours.
  Result<std::int64_t> tables = db.queryInteger("SELECT count(*) FROM sqlite_schema");
  if (!tables) return Error{tables.error()};
  Result<std::int64_t> application = db.queryInteger("PRAGMA application_id");
  if (!application) return Error{application.error()};
  if (tables.value() == 0 && application.value() == 0) {
    const Status made = db.execute(kSchema);
    if (!made) {
      db.execute("ROLLBACK");
      return Error{made.error()};
    }
  }
  if (const Status ours = checkRecordSchema(db); !ours) return Error{ours.error()};

  Result<std::string> journal = db.queryText("PRAGMA journal_mode = WAL");
  if (!journal) return Error{journal.error()};
  if (journal.value() != "wal") {
    return Error{pathToText(file) + ": the write-ahead log cannot be used (journal mode " +
                 journal.value() + ")"};
  }
  // A commit is on the disk before record_write replies.
  if (const Status full = db.execute("PRAGMA synchronous = FULL"); !full)
    return Error{full.error()};
  Result<DatabaseStamp> stamp = readStamp(db);
  if (!stamp) return Error{stamp.error()};
  // The rows not yet sealed under the data key, by themselves: the look for them after a
  // restore then reads only those, where paging through a million sealed rows held every sale
  // up behind it. Made here rather than with the schema, so a database of an earlier version
  // (a restored backup) gains it on opening, once, and an earlier version reads it as before.
  if (Status indexed =
          db.execute("CREATE INDEX IF NOT EXISTS records_older ON records(kind) WHERE " +
                     std::string(kOlderRow));
      !indexed) {
    return Error{indexed.error()};
  }

  std::unique_ptr<RecordDatabase> database(new RecordDatabase(std::move(connection).value()));
  std::optional<Error> failed;
  const auto prepare = [&](std::string_view sql) -> SqliteStatement {
    Result<SqliteStatement> statement = database->connection_->prepare(sql);
    if (!statement) {
      if (!failed) failed = Error{statement.error()};
      return SqliteStatement(*database->connection_, nullptr);
    }
    return std::move(statement).value();
  };
  const std::string columns = "SELECT seq, id, day, created, body FROM records ";
  database->statements_ = std::make_unique<Statements>(Statements{
      prepare("SELECT body FROM records WHERE kind = ?1 AND id = ?2"),
      prepare("INSERT INTO records(kind, id, day, created, body) VALUES (?1, ?2, ?3, ?4, ?5) "
              "ON CONFLICT(kind, id) DO UPDATE SET day = excluded.day, "
              "created = excluded.created, body = excluded.body"),
      prepare("DELETE FROM records WHERE kind = ?1 AND id = ?2"),
      prepare("DELETE FROM records WHERE kind = ?1"),
      prepare("UPDATE meta SET value = value + 1 WHERE key = 'generation'"),
      // Each page is one or two exact ranges of the (kind, day, seq) index, read backwards.
      prepare(columns +
              "WHERE kind = ?1 AND day >= ?2 AND day <= ?3 ORDER BY day DESC, seq DESC LIMIT ?4"),
      prepare(columns + "WHERE kind = ?1 AND day = ?2 AND seq < ?3 ORDER BY seq DESC LIMIT ?4"),
      prepare(columns + "WHERE kind = ?1 AND day >= ?2 AND day <= ?3 AND day < ?4 "
                        "ORDER BY day DESC, seq DESC LIMIT ?5"),
      prepare("SELECT count(*) FROM records WHERE kind = ?1 AND day >= ?2 AND day <= ?3"),
      prepare(olderRowsSql()),
  });
  if (failed) return *failed;
  return database;
}

Status RecordDatabase::applyOperation(std::size_t index, const RecordOp& op) {
  Statements& s = *statements_;
  switch (op.action) {
    case RecordOp::Action::put: {
      if (op.expect) {
        s.select.bindText(1, op.kind).bindText(2, op.id);
        Result<bool> found = s.select.step();
        if (!found) return Error{found.error()};
        std::optional<std::string> stored;
        if (found.value()) stored = columnBody(s.select, 0);
        s.select.reset();
        if (stored != *op.expect) {
          const char* why = !stored       ? "the row is absent, but a stored body was expected"
                            : !*op.expect ? "the row exists, but it was expected to be absent"
                                          : "the stored body is not the expected one";
          return Error{"conflict: " + describe(index, op) + ": " + why};
        }
      }
      s.upsert.bindText(1, op.kind).bindText(2, op.id).bindText(3, op.day).bindText(4, op.created);
      bindBody(s.upsert, 5, op.body);
      return s.upsert.run();
    }
    case RecordOp::Action::remove:
      return s.remove.bindText(1, op.kind).bindText(2, op.id).run();
    case RecordOp::Action::clear:
      return s.clear.bindText(1, op.kind).run();
  }
  return Done{};
}

Status RecordDatabase::apply(const RecordBatch& batch) {
  if (batch.empty()) return Done{};
  Result<SqliteTransaction> transaction = SqliteTransaction::begin(*connection_);
  if (!transaction) return Error{transaction.error()};
  for (std::size_t index = 0; index < batch.size(); ++index) {
    if (Status done = applyOperation(index, batch[index]); !done) return done;
  }
  // The generation tells a later backup whether anything changed since the newest one.
  if (Status bumped = statements_->bump.run(); !bumped) return bumped;
  return transaction.value().commit();
}

Result<std::optional<std::string>> RecordDatabase::read(std::string_view kind,
                                                        std::string_view id) {
  SqliteStatement& select = statements_->select;
  select.bindText(1, kind).bindText(2, id);
  Result<bool> found = select.step();
  if (!found) return Error{found.error()};
  std::optional<std::string> body;
  if (found.value()) body = columnBody(select, 0);
  select.reset();
  return body;
}

Status RecordDatabase::readPage(SqliteStatement& statement, std::int64_t wanted,
                                std::vector<RecordRow>& rows, std::vector<std::int64_t>& seqs) {
  for (std::int64_t read = 0; read < wanted; ++read) {
    Result<bool> row = statement.step();
    if (!row) return Error{row.error()};
    if (!row.value()) break;
    seqs.push_back(statement.columnInteger(0));
    rows.push_back({statement.columnText(1), statement.columnText(2), statement.columnText(3),
                    columnBody(statement, 4)});
  }
  statement.reset();
  return Done{};
}

Result<RecordPage> RecordDatabase::query(std::string_view kind, const DayRange& days,
                                         const std::optional<RecordCursor>& after,
                                         std::int64_t limit) {
  Statements& s = *statements_;
  // One row more than asked tells whether another page follows.
  const std::int64_t wanted = limit + 1;
  RecordPage page;
  std::vector<std::int64_t> seqs;
  if (!after) {
    s.firstPage.bindText(1, kind).bindText(2, lowerBound(days)).bindText(3, upperBound(days));
    s.firstPage.bindInteger(4, wanted);
    if (Status read = readPage(s.firstPage, wanted, page.rows, seqs); !read)
      return Error{read.error()};
  } else {
    // SQLite seeks a (day, seq) pair only on the day when seq is the row id, so a page goes on
    // with the rest of the cursor's day, then with the days before it.
    if (after->day >= lowerBound(days) && after->day <= upperBound(days)) {
      s.restOfDay.bindText(1, kind).bindText(2, after->day).bindInteger(3, after->seq);
      s.restOfDay.bindInteger(4, wanted);
      if (Status read = readPage(s.restOfDay, wanted, page.rows, seqs); !read) {
        return Error{read.error()};
      }
    }
    const auto remaining = wanted - static_cast<std::int64_t>(page.rows.size());
    if (remaining > 0) {
      s.daysBefore.bindText(1, kind).bindText(2, lowerBound(days)).bindText(3, upperBound(days));
      s.daysBefore.bindText(4, after->day).bindInteger(5, remaining);
      if (Status read = readPage(s.daysBefore, remaining, page.rows, seqs); !read) {
        return Error{read.error()};
      }
    }
  }
  if (static_cast<std::int64_t>(page.rows.size()) > limit) {
    page.rows.pop_back();
    page.next = cursorText({page.rows.back().day, seqs[page.rows.size() - 1]});
  }
  return page;
}

std::string RecordDatabase::olderRowsSql() {
  // The partial index's own condition, word for word, or SQLite does not use it.
  return "SELECT seq, id, day, created, body FROM records WHERE kind = ?1 AND " +
         std::string(kOlderRow) + " AND seq < ?2 ORDER BY seq DESC LIMIT ?3";
}

Result<RecordPage> RecordDatabase::olderRows(std::string_view kind, std::int64_t before,
                                             std::int64_t limit) {
  SqliteStatement& older = statements_->olderRows;
  const std::int64_t wanted = limit + 1;
  older.bindText(1, kind).bindInteger(2, before).bindInteger(3, wanted);
  RecordPage page;
  std::vector<std::int64_t> seqs;
  if (Status read = readPage(older, wanted, page.rows, seqs); !read) return Error{read.error()};
  if (static_cast<std::int64_t>(page.rows.size()) > limit) {
    page.rows.pop_back();
    page.next = std::to_string(seqs[page.rows.size() - 1]);
  }
  return page;
}

Result<std::int64_t> RecordDatabase::count(std::string_view kind, const DayRange& days) {
  SqliteStatement& count = statements_->count;
  count.bindText(1, kind).bindText(2, lowerBound(days)).bindText(3, upperBound(days));
  Result<bool> row = count.step();
  if (!row) return Error{row.error()};
  const std::int64_t rows = row.value() ? count.columnInteger(0) : 0;
  count.reset();
  return rows;
}

Status RecordDatabase::markRestored() {
  return connection_->execute(
      "INSERT INTO meta(key, value) VALUES ('restores', 1) "
      "ON CONFLICT(key) DO UPDATE SET value = value + 1");
}

Status RecordDatabase::replaceKinds(const fs::path& backup, const std::vector<std::string>& kinds) {
  SqliteConnection& db = *connection_;
  {
    Result<SqliteStatement> attach = db.prepare("ATTACH DATABASE ?1 AS backup");
    if (!attach) return Error{attach.error()};
    if (Status attached = attach.value().bindText(1, readOnlyUri(backup)).run(); !attached) {
      return attached;
    }
  }
  const auto replace = [&]() -> Status {
    Result<SqliteTransaction> transaction = SqliteTransaction::begin(db);
    if (!transaction) return Error{transaction.error()};
    Result<SqliteStatement> copy = db.prepare(
        "INSERT INTO main.records(kind, id, day, created, body) "
        "SELECT kind, id, day, created, body FROM backup.records WHERE kind = ?1 ORDER BY seq");
    if (!copy) return Error{copy.error()};
    for (const std::string& kind : kinds) {
      if (Status cleared = statements_->clear.bindText(1, kind).run(); !cleared) return cleared;
      if (Status copied = copy.value().bindText(1, kind).run(); !copied) return copied;
    }
    if (Status counted = markRestored(); !counted) return counted;
    if (Status bumped = statements_->bump.run(); !bumped) return bumped;
    return transaction.value().commit();
  };
  Status replaced = replace();
  db.execute("DETACH DATABASE backup");
  if (!replaced) return replaced;
  return Done{};
}

}  // namespace duzov
