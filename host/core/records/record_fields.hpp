#pragma once

// The rules for the texts of a record row and of the record commands' arguments. Each check
// gives none when the text is fine, else a sentence saying what is wrong.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace duzov {

inline constexpr std::size_t kMaxKindBytes = 32;
inline constexpr std::size_t kMaxIdBytes = 128;
inline constexpr std::size_t kMaxCreatedBytes = 40;
inline constexpr std::size_t kMaxBodyBytes = std::size_t{16} * 1024 * 1024;
inline constexpr std::int64_t kMaxQueryLimit = 10000;

// Any of the checks below.
using FieldCheck = std::optional<std::string> (*)(std::string_view);

// 1 to 32 of the letters a-z and "_".
std::optional<std::string> kindProblem(std::string_view kind);
// 1 to 128 bytes of UTF-8 without NUL.
std::optional<std::string> idProblem(std::string_view id);
// "" or YYYY-MM-DD.
std::optional<std::string> dayProblem(std::string_view day);
// "" or up to 40 bytes of UTF-8 without NUL.
std::optional<std::string> createdProblem(std::string_view created);
// Up to 16 MiB of UTF-8.
std::optional<std::string> bodyProblem(std::string_view body);

// A comma-separated list of kinds ("transaction,commission"); "" is the empty list.
Result<std::vector<std::string>> parseKindList(std::string_view text);

// A decimal page size from 1 to 10000.
Result<std::int64_t> parseQueryLimit(std::string_view text);

// Where the previous page of a query ended: the day and insertion position of its last row.
// Its text, "<day>:<position>", is opaque to the pages.
struct RecordCursor {
  std::string day;
  std::int64_t seq = 0;
};
std::string cursorText(const RecordCursor& cursor);
std::optional<RecordCursor> parseCursor(std::string_view text);

// "invalid args `key` for command `command`: problem", the bridge's form for a bad argument.
Error invalidArgument(std::string_view command, std::string_view key, std::string_view problem);

}  // namespace duzov
