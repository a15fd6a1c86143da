#pragma once

// The operations of one record_write, read from the batch's JSON text and checked whole
// before any of them runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace duzov {

struct RecordOp {
  enum class Action { put, remove, clear };
  Action action = Action::put;
  std::string kind;
  std::string id;       // put, remove
  std::string day;      // put
  std::string created;  // put
  std::string body;     // put
  // put only. Absent: no guard. Present: the stored body must equal `expect` (none: the row
  // must be absent), or the whole batch fails.
  std::optional<std::optional<std::string>> expect;
};

using RecordBatch = std::vector<RecordOp>;

// The batch, or an error naming the operation's index and the field that is wrong.
Result<RecordBatch> parseRecordBatch(std::string_view text);

}  // namespace duzov
