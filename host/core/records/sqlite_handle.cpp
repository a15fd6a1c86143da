#include "records/sqlite_handle.hpp"

#include <sqlite3.h>

#include <utility>

#include "base/utf8_text.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// Another connection of this process (the backup thread's) may hold a lock for a moment.
constexpr int kBusyTimeoutMs = 10000;

// URIs are allowed so that ATTACH can open a backup read-only; the connection's own file is
// always given as an absolute path, which SQLite never reads as a URI.
int openFlags(SqliteConnection::Mode mode) {
  switch (mode) {
    case SqliteConnection::Mode::readOnly:
      return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    case SqliteConnection::Mode::readWrite:
      return SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI;
    case SqliteConnection::Mode::create:
      return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
  }
  // Reached only for a Mode value outside the three enumerators.
  return SQLITE_OPEN_READONLY;
}

std::string located(const fs::path& file, std::string_view message) {
  return pathToText(file) + ": " + std::string(message);
}

}  // namespace

// Extended codes are switched on at open, so the low byte is masked off first: SQLITE_CORRUPT_VTAB
// (267) & 0xFF gives 11, which is SQLITE_CORRUPT.
bool isDamageCode(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteConnection::SqliteConnection(sqlite3* handle, fs::path file)
    : handle_(handle), file_(std::move(file)) {}

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const fs::path& file, Mode mode) {
  sqlite3* handle = nullptr;
  // A relative path is made absolute against the current directory at the time of opening.
  const std::string name = fs::absolute(file).string();
  const int code = sqlite3_open_v2(name.c_str(), &handle, openFlags(mode), nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; its message is copied into a
    // string before the handle is closed, and the handle's absence falls back to the generic text
    // for the code.
    std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    sqlite3_close_v2(handle);
    return Error{located(file, message)};
  }
  // Extended codes make errors more specific, which is why isDamageCode masks them.
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle, file));
}

SqliteConnection::~SqliteConnection() {
  // sawDamage_ is set only by failure(), so damage seen in any call through this connection stops
  // the checkpoint that would otherwise run on close.
  if (sawDamage_) keepLogOnClose();
  sqlite3_close_v2(handle_);
}

Error SqliteConnection::failure(int code) {
  if (isDamageCode(code)) sawDamage_ = true;
  const char* message = sqlite3_errmsg(handle_);
  // After a failed bind the connection's message may belong to an earlier call.
  if (sqlite3_errcode(handle_) != code) message = sqlite3_errstr(code);
  return Error{located(file_, message)};
}

void SqliteConnection::keepLogOnClose() {
  // SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE with 1 turns off the checkpoint SQLite runs on closing, which
  // leaves the write-ahead log as it is.
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

Status SqliteConnection::execute(std::string_view sql) {
  // sqlite_exec runs every statement in the text in turn and stops at the first failure; the copy
  // into a std::string supplies the terminating NUL that a string_view does not guarantee.
  const int code = sqlite3_exec(handle_, std::string(sql).c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failure(code);
  return Done{};
}

Result<SqliteStatement> SqliteConnection::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Only the first statement in `sql` is prepared, and the tail is ignored;
  // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused.
  const int code = sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) return failure(code);
  return SqliteStatement(*this, statement);
}

Result<std::string> SqliteConnection::queryText(std::string_view sql) {
  Result<SqliteStatement> statement = prepare(sql);
  if (!statement) return Error{statement.error()};
  Result<bool> row = statement.value().step();
  if (!row) return Error{row.error()};
  // Both the absence of a row and a NULL first column give "".
  if (!row.value()) return std::string();
  return statement.value().columnText(0);
}

Result<std::int64_t> SqliteConnection::queryInteger(std::string_view sql) {
  Result<SqliteStatement> statement = prepare(sql);
  if (!statement) return Error{statement.error()};
  SqliteStatement& query = statement.value();
  Result<bool> row = query.step();
  if (!row) return Error{row.error()};
  // No row gives 0, which callers such as count queries and missing keys rely on.
  if (!row.value()) return std::int64_t{0};
  return query.columnInteger(0);
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, sqlite3_stmt* statement)
    : connection_(&connection), statement_(statement) {}

// The moved-from statement is left with a null handle, and finalizing a null handle does nothing
// in SQLite.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_),
      statement_(std::exchange(other.statement_, nullptr)),
      bindFailure_(other.bindFailure_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // The statement this object already owns is finalized before it takes over the other one, so
    // no handle is leaked.
    sqlite3_finalize(statement_);
    connection_ = other.connection_;
    statement_ = std::exchange(other.statement_, nullptr);
    bindFailure_ = other.bindFailure_;
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
  const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  // Only the first failed bind is kept; later binds still run, and the error is reported by the
  // next step.
  if (code != SQLITE_OK && bindFailure_ == 0) bindFailure_ = code;
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
  const int code =
      sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  if (code != SQLITE_OK && bindFailure_ == 0) bindFailure_ = code;
  return *this;
}

SqliteStatement& SqliteStatement::bindInteger(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK && bindFailure_ == 0) bindFailure_ = code;
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  const int code = sqlite3_bind_null(statement_, index);
  if (code != SQLITE_OK && bindFailure_ == 0) bindFailure_ = code;
  return *this;
}

Result<bool> SqliteStatement::step() {
  // A held bind failure is reported instead of stepping; the statement is reset and the failure
  // cleared, but its bindings stay until reset() is called.
  if (bindFailure_ != 0) {
    const int code = std::exchange(bindFailure_, 0);
    sqlite3_reset(statement_);
    return connection_->failure(code);
  }
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // The error is built before the reset, so that the message failure() reads is the one from this
  // step.
  Error error = connection_->failure(code);
  sqlite3_reset(statement_);
  return error;
}

// Any rows are discarded, and both paths end in reset(), which also clears bindings, so a reused
// statement never carries old parameters into its next run.
Status SqliteStatement::run() {
  for (;;) {
    Result<bool> row = step();
    if (!row) {
      reset();
      return Error{row.error()};
    }
    if (!row.value()) break;
  }
  reset();
  return Done{};
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  bindFailure_ = 0;
}

bool SqliteStatement::columnIsBlob(int index) {
  return sqlite3_column_type(statement_, index) == SQLITE_BLOB;
}

bool SqliteStatement::columnIsText(int index) {
  return sqlite3_column_type(statement_, index) == SQLITE_TEXT;
}

std::string SqliteStatement::columnText(int index) {
  // The text is fetched before its byte count, so the count matches the text after SQLite converts
  // it; a NULL column gives "".
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  const int size = sqlite3_column_bytes(statement_, index);
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

std::string SqliteStatement::columnBlob(int index) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, index));
  const int size = sqlite3_column_bytes(statement_, index);
  return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

std::int64_t SqliteStatement::columnInteger(int index) {
  return sqlite3_column_int64(statement_, index);
}

Result<SqliteTransaction> SqliteTransaction::begin(SqliteConnection& connection) {
  // IMMEDIATE takes the write lock at once, so waiting for another connection happens here, within
  // the busy timeout, rather than at the first write.
  const Status begun = connection.execute("BEGIN IMMEDIATE");
  if (!begun) return Error{begun.error()};
  return SqliteTransaction(connection);
}

SqliteTransaction::SqliteTransaction(SqliteTransaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

SqliteTransaction::~SqliteTransaction() {
  // SQLite may already have rolled back by itself (a full disk, for one).
  if (connection_ != nullptr && sqlite3_get_autocommit(connection_->handle()) == 0) {
    sqlite3_exec(connection_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

Status SqliteTransaction::commit() {
  // Clearing connection_ first means that after a successful COMMIT the destructor finds nothing
  // to roll back.
  SqliteConnection* connection = std::exchange(connection_, nullptr);
  Status committed = connection->execute("COMMIT");
  if (!committed) {
    connection_ = connection;  // the destructor rolls back what is left
    return committed;
  }
  return Done{};
}

}  // namespace duzov
