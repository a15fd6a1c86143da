#pragma once

// A thin owner of SQLite connections and statements. Every failure becomes one text that
// carries SQLite's own message and the database file it concerns.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace duzov {

class SqliteStatement;

class SqliteConnection {
 public:
  enum class Mode { readOnly, readWrite, create };

  // Opens `file` with extended result codes; `create` makes the file when it is missing.
  static Result<std::unique_ptr<SqliteConnection>> open(const std::filesystem::path& file,
                                                        Mode mode);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs statements that give no rows.
  Status execute(std::string_view sql);
  Result<SqliteStatement> prepare(std::string_view sql);
  // The first column of the first row of `sql` as text ("" when no row).
  Result<std::string> queryText(std::string_view sql);
  Result<std::int64_t> queryInteger(std::string_view sql);

  // The error of a failed call that returned `code`, as "<file>: <SQLite's message>".
  Error failure(int code);
  // Whether any call so far failed because the file is damaged or is no database at all.
  bool sawDamage() const { return sawDamage_; }

  // A connection closed on a damaged file must not fold its write-ahead log into that file;
  // the destructor does this by itself once a call saw damage.
  void keepLogOnClose();

  sqlite3* handle() { return handle_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  SqliteConnection(sqlite3* handle, std::filesystem::path file);
  sqlite3* handle_;
  std::filesystem::path file_;
  bool sawDamage_ = false;
};

// Whether an SQLite result code says that the file is damaged or is not a database.
bool isDamageCode(int code);

class SqliteStatement {
 public:
  SqliteStatement(SqliteConnection& connection, sqlite3_stmt* statement);
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  ~SqliteStatement();

  // Parameters are numbered from 1. Bound texts and bytes are copied by SQLite. A failed bind
  // is reported by the next step.
  SqliteStatement& bindText(int index, std::string_view text);
  SqliteStatement& bindBlob(int index, std::string_view bytes);
  SqliteStatement& bindInteger(int index, std::int64_t value);
  SqliteStatement& bindNull(int index);

  // True when a row is ready, false when the statement has finished.
  Result<bool> step();
  // Steps until the statement finishes, then resets it.
  Status run();
  // Makes the statement ready to run again and clears its parameters.
  void reset();

  bool columnIsBlob(int index);
  bool columnIsText(int index);
  std::string columnText(int index);
  std::string columnBlob(int index);
  std::int64_t columnInteger(int index);

 private:
  SqliteConnection* connection_;
  sqlite3_stmt* statement_;
  int bindFailure_ = 0;
};

// BEGIN IMMEDIATE on creation; rolled back on destruction unless committed.
class SqliteTransaction {
 public:
  static Result<SqliteTransaction> begin(SqliteConnection& connection);
  SqliteTransaction(SqliteTransaction&& other) noexcept;
  SqliteTransaction& operator=(SqliteTransaction&&) = delete;
  ~SqliteTransaction();
  Status commit();

 private:
  explicit SqliteTransaction(SqliteConnection& connection) : connection_(&connection) {}
  SqliteConnection* connection_;
};

}  // namespace duzov
