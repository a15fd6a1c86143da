#pragma once

// The record database: one SQLite file of opaque rows (kind, id, day, created, body) that the
// pages read and write through the record commands. The host never looks inside a body.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "records/record_batch.hpp"
#include "records/record_fields.hpp"
#include "records/sqlite_handle.hpp"

namespace duzov {

inline constexpr std::string_view kRecordDatabaseFileName = "morvane-records.db";

struct RecordRow {
  std::string id;
  std::string day;
  std::string created;
  std::string body;
};

struct RecordPage {
  std::vector<RecordRow> rows;
  std::optional<std::string> next;  // the cursor of the next page; none after the last page
};

// Inclusive days; "" leaves that side open.
struct DayRange {
  std::string from;
  std::string to;
};

// Which database a file holds and how many write batches it has seen; equal stamps mean
// equal records.
struct DatabaseStamp {
  std::string databaseId;
  std::int64_t generation = 0;
  bool operator==(const DatabaseStamp&) const = default;
};

// A body bound for storing, and a stored body read back as the text it was written as.
void bindBody(SqliteStatement& statement, int index, const std::string& body);
std::string columnBody(SqliteStatement& statement, int index);

// Whether the connection's file is a record database of this program, and of a version it
// reads; an error naming the file otherwise.
Status checkRecordSchema(SqliteConnection& connection);
Result<DatabaseStamp> readStamp(SqliteConnection& connection);

class RecordDatabase {
 public:
  // Opens the file, making an empty database of a missing or empty file. Only cheap checks run
  // here (the file's header, the schema and the stamp); damage deeper in the file shows when a
  // statement reaches it.
  static Result<std::unique_ptr<RecordDatabase>> open(const std::filesystem::path& file);
  RecordDatabase(const RecordDatabase&) = delete;
  RecordDatabase& operator=(const RecordDatabase&) = delete;
  ~RecordDatabase();

  // Runs every operation in one transaction that is on the disk before this returns; any
  // failure leaves nothing of the batch. A failed `expect` gives an error starting "conflict:".
  Status apply(const RecordBatch& batch);

  // The row's body, none when the row is absent.
  Result<std::optional<std::string>> read(std::string_view kind, std::string_view id);

  // Newest first: day descending, then insertion order descending. `after` is where the
  // previous page ended.
  Result<RecordPage> query(std::string_view kind, const DayRange& days,
                           const std::optional<RecordCursor>& after, std::int64_t limit);
  Result<std::int64_t> count(std::string_view kind, const DayRange& days);
  // Rows of the kind whose body is not sealed under the data key (older envelopes and any
  // other text), newest written first, `limit` of them below row number `before`; the next
  // page's cursor is the row number to go below. Reads only such rows, whatever else is stored.
  Result<RecordPage> olderRows(std::string_view kind, std::int64_t before, std::int64_t limit);
  // Its statement, for a test to ask SQLite how it reads it.
  static std::string olderRowsSql();

  // Replaces every row of each kind with the rows of that kind in `backup` (a checked record
  // database), in one transaction; rows of other kinds stay. Counts the restore (markRestored).
  Status replaceKinds(const std::filesystem::path& backup, const std::vector<std::string>& kinds);
  // Counts a restore in the meta row "restores": a counter of a venue learns from it that its
  // records may be behind what the venue server holds from it.
  Status markRestored();

  Result<DatabaseStamp> stamp() { return readStamp(*connection_); }
  SqliteConnection& connection() { return *connection_; }

 private:
  struct Statements;
  explicit RecordDatabase(std::unique_ptr<SqliteConnection> connection);
  Status applyOperation(std::size_t index, const RecordOp& op);
  static Status readPage(SqliteStatement& statement, std::int64_t wanted,
                         std::vector<RecordRow>& rows, std::vector<std::int64_t>& seqs);

  std::unique_ptr<SqliteConnection> connection_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace duzov
