/*
 * Reads and writes the server's list of the venue's counters, one parameterised query per
 * function. enrolCounter claims a code for a joining counter. withdrawCounter gives the code back
 * only while nothing has arrived under it, and touchCounter stamps the counter's latest contact.
 * countersOfDay and setAsideOfVenue turn text result rows into structs, parsing their numbers with
 * stoll.
 */
#include "venue/venue_counters.hpp"

#include <string>

namespace duzov {

Status enrolCounter(PgConnection& server, std::string_view code) {
  Result<PgRows> taken = server.query(
      "INSERT INTO venue_counters(code) VALUES ($1) ON CONFLICT(code) DO NOTHING RETURNING code",
      {pgText(std::string(code))});
  if (!taken) return Error{taken.error()};
  // ON CONFLICT DO NOTHING returns no row when the code already exists, so an empty result means a
  // duplicate without the server raising an error.
  if (taken.value().empty()) {
    return Error{"Counter code " + std::string(code) +
                 " is already used by another counter of this venue; choose another"};
  }
  return Done{};
}

Status withdrawCounter(PgConnection& server, std::string_view code) {
  // The delete only matches a code whose last_seq is 0 and that has no rows and no conflicts under
  // it. Otherwise it removes nothing and still returns Done, so the caller cannot tell a kept code
  // from a removed one.
  Result<PgRows> removed = server.query(
      "DELETE FROM venue_counters WHERE code = $1 AND last_seq = 0 AND NOT EXISTS (SELECT 1 FROM "
      "venue_rows WHERE counter = $1) AND NOT EXISTS (SELECT 1 FROM venue_conflicts WHERE "
      "counter = $1)",
      {pgText(std::string(code))});
  if (!removed) return Error{removed.error()};
  return Done{};
}

Status touchCounter(PgConnection& server, std::string_view code) {
  // An unknown code updates no row and still returns Done.
  Result<PgRows> touched =
      server.query("UPDATE venue_counters SET last_contact = now() WHERE code = $1",
                   {pgText(std::string(code))});
  if (!touched) return Error{touched.error()};
  return Done{};
}

Result<std::vector<CounterDay>> countersOfDay(PgConnection& server, std::string_view day) {
  Result<PgRows> found = server.query(
      "SELECT c.code, (extract(epoch FROM c.last_contact) * 1000)::bigint, "
      "(SELECT count(*) FROM venue_rows r WHERE r.counter = c.code AND r.kind = 'transaction' "
      "AND r.day = $1) FROM venue_counters c ORDER BY c.code",
      {pgText(std::string(day))});
  if (!found) return Error{found.error()};
  std::vector<CounterDay> counters;
  for (const std::vector<std::string>& row : found.value()) {
    CounterDay counter;
    counter.code = row.at(0);
    // An empty column is left as no last contact; stoll would throw on it.
    if (!row.at(1).empty()) counter.lastContactMs = std::stoll(row.at(1));
    // count(*) always yields digits, so this parse has no empty case.
    counter.tickets = std::stoll(row.at(2));
    counters.push_back(std::move(counter));
  }
  return counters;
}

Result<SetAside> setAsideOfVenue(PgConnection& server, std::int64_t limit) {
  // count(*) OVER () is counted before LIMIT applies, so every returned row carries the full
  // total. Rows noticed at the same moment are ordered by counter, then by the newest counter_seq.
  Result<PgRows> found = server.query(
      "SELECT counter, kind, id, day, (extract(epoch FROM noticed) * 1000)::bigint, "
      "count(*) OVER () FROM venue_conflicts ORDER BY noticed DESC, counter, counter_seq DESC "
      "LIMIT $1",
      {pgText(std::to_string(limit))});
  if (!found) return Error{found.error()};
  SetAside aside;
  for (const std::vector<std::string>& row : found.value()) {
    aside.newest.push_back({row.at(0), row.at(1), row.at(2), row.at(3), std::stoll(row.at(4))});
    // The same total is written once per row. With 40 rows set aside and a limit of 25, 25 rows
    // come back, each carrying 40. With none set aside, total stays 0.
    aside.total = std::stoll(row.at(5));
  }
  return aside;
}

}  // namespace duzov
