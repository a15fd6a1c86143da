#pragma once

// A counter of a venue in a test: its own record database in a folder of its own, written
// through the record database as record_write writes, and its exchange with the venue server.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_machine.hpp"
#include "records/record_database.hpp"
#include "venue/venue_sync.hpp"

namespace duzov::testing {

class VenueCounter {
 public:
  // A counter whose database starts as a copy of `startFrom` when one is named.
  explicit VenueCounter(const VenueSettings& settings,
                        const std::filesystem::path& startFrom = {}) {
    if (!startFrom.empty()) std::filesystem::copy_file(startFrom, file());
    Result<std::unique_ptr<RecordDatabase>> opened = RecordDatabase::open(file());
    if (!opened) throw std::runtime_error(opened.error());
    database_ = std::move(opened).value();
    sync_ = std::make_unique<VenueSync>(settings, file(), 5);
  }

  std::filesystem::path file() const { return folder_.path() / "morvane-records.db"; }
  RecordDatabase& database() { return *database_; }
  VenueSync& sync() { return *sync_; }

  // One put, in a batch of its own, as the pages write a record.
  void put(const std::string& kind, const std::string& id, const std::string& body,
           const std::string& day = "2026-12-16") {
    RecordOp op;
    op.kind = kind;
    op.id = id;
    op.day = day;
    op.created = "2026-12-16T10:00:00Z";
    op.body = body;
    const Status done = database_->apply({op});
    ASSERT_TRUE(done.ok()) << done.error();
  }

  std::optional<std::string> body(const std::string& kind, const std::string& id) {
    Result<std::optional<std::string>> read = database_->read(kind, id);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
    return read.ok() ? read.value() : std::nullopt;
  }

  // Every row of a shared kind as "kind/id/day/created/body", sorted.
  std::vector<std::string> sharedRows() {
    std::vector<std::string> rows;
    Result<SqliteStatement> select = database_->connection().prepare(
        "SELECT kind, id, day, created, body FROM records WHERE kind NOT IN "
        "('serial', 'day_total', 'device', 'token', 'meta') ORDER BY kind, id");
    EXPECT_TRUE(select.ok());
    if (!select) return rows;
    for (;;) {
      Result<bool> row = select.value().step();
      if (!row || !row.value()) break;
      SqliteStatement& s = select.value();
      rows.push_back(s.columnText(0) + "/" + s.columnText(1) + "/" + s.columnText(2) + "/" +
                     s.columnText(3) + "/" + columnBody(s, 4));
    }
    return rows;
  }

  // A digest of sharedRows, the same on two counters exactly when they hold the same rows.
  std::size_t rowsDigest() {
    std::string all;
    for (const std::string& row : sharedRows()) all += row + '\n';
    return std::hash<std::string>{}(all);
  }

  void catchUp() {
    const Status done = sync_->catchUp(100);
    ASSERT_TRUE(done.ok()) << done.error();
  }

 private:
  TemporaryFolder folder_;
  std::unique_ptr<RecordDatabase> database_;
  std::unique_ptr<VenueSync> sync_;
};

}  // namespace duzov::testing
