#pragma once

// The venue's counters as the server knows them: a code taken by a joining counter, its last
// contact, and the day's tickets each one sold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "venue/pg_connection.hpp"

namespace duzov {

// Takes `code` for a joining counter; an error a person can act on when another counter of the
// venue has it.
Status enrolCounter(PgConnection& server, std::string_view code);

// Gives `code` back after a join that failed on the counter, unless rows of it arrived.
Status withdrawCounter(PgConnection& server, std::string_view code);

// The counter was heard from now.
Status touchCounter(PgConnection& server, std::string_view code);

struct CounterDay {
  std::string code;
  std::optional<std::int64_t> lastContactMs;  // milliseconds since 1970
  std::int64_t tickets = 0;                   // tickets of the day it sold
};

// Every counter of the venue, by code, with its tickets of `day` (YYYY-MM-DD).
Result<std::vector<CounterDay>> countersOfDay(PgConnection& server, std::string_view day);

struct SetAsideRow {
  std::string code;  // the counter that sent it
  std::string kind;
  std::string id;
  std::string day;
  std::int64_t noticedMs = 0;  // when the server found the clash, milliseconds since 1970
};

struct SetAside {
  std::int64_t total = 0;
  std::vector<SetAsideRow> newest;
};

// The rows kept aside (an id that already held another body), the newest `limit` of them.
Result<SetAside> setAsideOfVenue(PgConnection& server, std::int64_t limit);

}  // namespace duzov
