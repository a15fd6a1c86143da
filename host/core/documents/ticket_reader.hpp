#pragma once

// The tickets of a period read for a document on a connection of their own, opened read-only:
// under the write-ahead log the reader sees one snapshot of the records and holds up no writer,
// so the database thread goes on writing sales while a year's report is written. Rows are
// stepped through one statement, a batch at a time, so no more than a batch is ever held.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "keys/data_key.hpp"
#include "records/record_database.hpp"
#include "records/sqlite_handle.hpp"

namespace duzov {

// How the rows are opened: sealed under the venue's data key, or an older envelope under one
// of the passphrases.
struct TicketOpening {
  DataKey key;
  std::vector<std::string> passphrases;
};

class TicketReader {
 public:
  // The tickets of the days (inclusive; "" leaves a side open) of the database file, newest
  // first, as the pages list them. An error names the file when it does not open.
  static Result<std::unique_ptr<TicketReader>> open(const std::filesystem::path& database,
                                                    const DayRange& days, TicketOpening opening);
  ~TicketReader();
  TicketReader(const TicketReader&) = delete;
  TicketReader& operator=(const TicketReader&) = delete;

  // Fills `batch` with up to `size` opened tickets (JSON objects); false when none were left.
  // A row that opens under neither the key nor a passphrase, or holds no JSON object, is passed
  // over and counted, as the pages pass over what they cannot open.
  Result<bool> next(std::vector<json>& batch, std::size_t size);

  // Rows passed over so far.
  std::size_t unreadable() const { return unreadable_; }

 private:
  TicketReader(std::unique_ptr<SqliteConnection> connection, SqliteStatement rows,
               TicketOpening opening);

  std::unique_ptr<SqliteConnection> connection_;
  SqliteStatement rows_;  // after the connection: finalized before it closes
  TicketOpening opening_;
  std::size_t unreadable_ = 0;
  bool finished_ = false;
};

}  // namespace duzov
