/*
 * Checks the texts of a record row and of record-command arguments, and parses the argument texts
 * that are built from them. Each check returns no value when the text passes, or else a sentence
 * naming the rule it breaks. The parsers put that sentence into an Error, or return no cursor at
 * all. A cursor written by cursorText as "<day>:<seq>" reads back through parseCursor to the same
 * day and position.
 */
#include "records/record_fields.hpp"

#include <charconv>

#include "base/utf8_text.hpp"

namespace duzov {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// NUL is tested before UTF-8 validity, so a text that fails both is reported for the NUL.
std::optional<std::string> utf8WithoutNulProblem(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "it must not contain a NUL character";
  if (!isValidUtf8(text)) return "it must be UTF-8 text";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> kindProblem(std::string_view kind) {
  const bool letters =
      kind.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string_view::npos;
  // An empty view also passes the letters test, because find_first_not_of finds nothing in it, so
  // emptiness must be refused on its own.
  if (kind.empty() || kind.size() > kMaxKindBytes || !letters) {
    return "a record kind is 1 to 32 of the letters a-z and \"_\"";
  }
  return std::nullopt;
}

std::optional<std::string> idProblem(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdBytes) return "a record id is 1 to 128 bytes";
  return utf8WithoutNulProblem(id);
}

std::optional<std::string> dayProblem(std::string_view day) {
  // The empty day is accepted, and so is any ten-character text of the right shape, such as
  // "9999-99-99".
  if (day.empty()) return std::nullopt;
  const bool shaped = day.size() == 10 && day[4] == '-' && day[7] == '-' && isDigit(day[0]) &&
                      isDigit(day[1]) && isDigit(day[2]) && isDigit(day[3]) && isDigit(day[5]) &&
                      isDigit(day[6]) && isDigit(day[8]) && isDigit(day[9]);
  // The shape only, as the pages check it: both kinds of storage refuse the same days.
  if (!shaped) return "a day is \"\" or YYYY-MM-DD";
  return std::nullopt;
}

std::optional<std::string> createdProblem(std::string_view created) {
  if (created.size() > kMaxCreatedBytes) return "a creation moment is at most 40 bytes";
  return utf8WithoutNulProblem(created);
}

std::optional<std::string> bodyProblem(std::string_view body) {
  // Unlike ids and creation moments, a body may hold NUL characters; only its size and UTF-8
  // validity are checked.
  if (body.size() > kMaxBodyBytes) return "a record body is at most 16 MiB";
  if (!isValidUtf8(body)) return "a record body must be UTF-8 text";
  return std::nullopt;
}

Result<std::vector<std::string>> parseKindList(std::string_view text) {
  std::vector<std::string> kinds;
  // Only the empty text is the empty list: "a,,b" and a trailing comma both give an empty kind,
  // which kindProblem refuses.
  if (text.empty()) return kinds;
  std::size_t start = 0;
  for (;;) {
    // For "transaction,commission" the comma is at 11, so the first kind is substr(0, 11); start
    // becomes 12, no comma follows, and the rest "commission" is the last kind.
    const std::size_t comma = text.find(',', start);
    const std::string_view kind = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (auto problem = kindProblem(kind)) {
      // The refused kind is turned into valid text with toUtf8Lossy before it is quoted in the
      // message.
      return Error{"\"" + toUtf8Lossy(kind) + "\" is no record kind: " + *problem};
    }
    kinds.emplace_back(kind);
    if (comma == std::string_view::npos) return kinds;
    start = comma + 1;
  }
}

Result<std::int64_t> parseQueryLimit(std::string_view text) {
  std::int64_t limit = 0;
  // At most five digits keeps from_chars far from overflow while still letting "99999" be refused
  // by the range test; leading zeros pass, so "00042" is 42.
  const bool digits = !text.empty() && text.size() <= 5 &&
                      text.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits) std::from_chars(text.data(), text.data() + text.size(), limit);
  if (!digits || limit < 1 || limit > kMaxQueryLimit) {
    return Error{"the page size is a decimal number from 1 to 10000"};
  }
  return limit;
}

std::string cursorText(const RecordCursor& cursor) {
  return cursor.day + ":" + std::to_string(cursor.seq);
}

std::optional<RecordCursor> parseCursor(std::string_view text) {
  // The last colon splits the text; a day never holds a colon, so ":7" gives the empty day and
  // position 7.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view day = text.substr(0, colon);
  const std::string_view position = text.substr(colon + 1);
  // Eighteen digits always fit in an int64, so the from_chars call below cannot overflow and needs
  // no result check.
  if (dayProblem(day) || position.empty() || position.size() > 18 ||
      position.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  RecordCursor cursor{std::string(day), 0};
  std::from_chars(position.data(), position.data() + position.size(), cursor.seq);
  return cursor;
}

Error invalidArgument(std::string_view command, std::string_view key, std::string_view problem) {
  return Error{"invalid args `" + std::string(key) + "` for command `" + std::string(command) +
               "`: " + std::string(problem)};
}

}  // namespace duzov
