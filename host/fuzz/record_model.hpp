#pragma once

// The judge of the record fuzz targets: the record rows kept in memory by the rules the pages
// rely on (a batch applies whole or not at all, a guard compares bodies, a replaced row keeps
// its place, newest first is day descending then insertion descending), and the rows as the
// database file holds them, read on a connection of the target's own.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "records/record_batch.hpp"
#include "records/record_database.hpp"
#include "records/sqlite_handle.hpp"

namespace duzov::fuzzing {

struct ModelRow {
  std::string kind;
  std::string id;
  std::string day;
  std::string created;
  std::string body;
  bool operator==(const ModelRow&) const = default;
};

class RecordModel {
 public:
  // Applies the batch whole and gives none, or changes nothing and gives the index of the first
  // operation whose guard fails.
  std::optional<std::size_t> apply(const RecordBatch& batch) {
    std::vector<ModelRow> rows = rows_;
    for (std::size_t index = 0; index < batch.size(); ++index) {
      const RecordOp& op = batch[index];
      const auto same = [&](const ModelRow& row) {
        return row.kind == op.kind && (op.action == RecordOp::Action::clear || row.id == op.id);
      };
      const auto found = std::find_if(rows.begin(), rows.end(), same);
      if (op.action != RecordOp::Action::put) {
        std::erase_if(rows, same);
        continue;
      }
      if (op.expect) {
        const std::optional<std::string> stored =
            found == rows.end() ? std::nullopt : std::optional<std::string>(found->body);
        if (stored != *op.expect) return index;
      }
      ModelRow row{op.kind, op.id, op.day, op.created, op.body};
      if (found == rows.end()) {
        rows.push_back(std::move(row));
      } else {
        *found = std::move(row);
      }
    }
    rows_ = std::move(rows);
    return std::nullopt;
  }

  std::optional<std::string> read(const std::string& kind, const std::string& id) const {
    for (const ModelRow& row : rows_) {
      if (row.kind == kind && row.id == id) return row.body;
    }
    return std::nullopt;
  }

  // The rows of the kind within the inclusive days ("" leaves a side open), newest first.
  std::vector<ModelRow> select(const std::string& kind, const std::string& from,
                               const std::string& to) const {
    std::vector<ModelRow> rows;
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
      if (row->kind == kind && (from.empty() || row->day >= from) &&
          (to.empty() || row->day <= to)) {
        rows.push_back(*row);
      }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ModelRow& a, const ModelRow& b) { return a.day > b.day; });
    return rows;
  }

  const std::vector<ModelRow>& rows() const { return rows_; }
  void clear() { rows_.clear(); }

 private:
  std::vector<ModelRow> rows_;  // in insertion order
};

// Every row of the database file in insertion order, bodies as the pages wrote them.
inline std::vector<ModelRow> storedRows(SqliteConnection& db) {
  Result<SqliteStatement> select =
      db.prepare("SELECT kind, id, day, created, body FROM records ORDER BY seq");
  require(select.ok(), "the record table can be read", select.ok() ? "" : select.error());
  std::vector<ModelRow> rows;
  for (;;) {
    Result<bool> row = select.value().step();
    require(row.ok(), "the record table can be read", row.ok() ? "" : row.error());
    if (!row.value()) break;
    SqliteStatement& s = select.value();
    rows.push_back(
        {s.columnText(0), s.columnText(1), s.columnText(2), s.columnText(3), columnBody(s, 4)});
  }
  return rows;
}

// "id@day, id@day, ..." for the reports of failed properties.
inline std::string describeRows(const std::vector<ModelRow>& rows) {
  std::string text;
  for (const ModelRow& row : rows) text += (text.empty() ? "" : ", ") + row.id + "@" + row.day;
  return text;
}

// The JSON text of a batch, as the pages write it.
inline std::string batchText(const RecordBatch& batch) {
  json operations = json::array();
  for (const RecordOp& op : batch) {
    switch (op.action) {
      case RecordOp::Action::put: {
        json put{{"op", "put"},   {"kind", op.kind},       {"id", op.id},
                 {"day", op.day}, {"created", op.created}, {"body", op.body}};
        if (op.expect) put["expect"] = *op.expect ? json(**op.expect) : json(nullptr);
        operations.push_back(std::move(put));
        break;
      }
      case RecordOp::Action::remove:
        operations.push_back({{"op", "delete"}, {"kind", op.kind}, {"id", op.id}});
        break;
      case RecordOp::Action::clear:
        operations.push_back({{"op", "clear"}, {"kind", op.kind}});
        break;
    }
  }
  return operations.dump();
}

inline bool sameOperations(const RecordOp& a, const RecordOp& b) {
  return a.action == b.action && a.kind == b.kind && a.id == b.id && a.day == b.day &&
         a.created == b.created && a.body == b.body && a.expect == b.expect;
}

}  // namespace duzov::fuzzing
