#pragma once

// Pushing a counter's rows to the venue server and pulling the venue's rows from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "venue/pg_connection.hpp"

namespace duzov {

// One shared row as it travels: the body is the text the counter stored, never opened.
struct VenueRow {
  std::string counter;          // the code of the counter that wrote it
  std::int64_t counterSeq = 0;  // that counter's own number for this write (from 1, no gaps)
  std::string kind;
  std::string id;
  std::string day;
  std::string created;
  std::string body;
  std::int64_t serverSeq = 0;  // the server's order; 0 before the server took it
};

struct PushOutcome {
  std::int64_t stored = 0;    // new rows the venue now shares
  std::int64_t already = 0;   // pushed before (this counter's number) or the same row again
  std::int64_t setAside = 0;  // a different body for an append-only row, kept for an admin
};

// Stores `rows` (all of counter `counter`, in its order) in one transaction. Pushing the same
// rows again changes nothing. An error when a number of this counter on the server holds
// another row (the counter's records are older than the server's).
Result<PushOutcome> pushRows(PgConnection& server, std::string_view counter,
                             const std::vector<VenueRow>& rows);

// Up to `limit` rows after the server position `after`, in the server's order.
Result<std::vector<VenueRow>> pullRows(PgConnection& server, std::int64_t after,
                                       std::int64_t limit);

// The highest of the counter's own numbers the server holds (0 for a counter it never saw).
Result<std::int64_t> counterLastSeq(PgConnection& server, std::string_view counter);

// The rows kept aside, oldest first (serverSeq is 0).
Result<std::vector<VenueRow>> setAsideRows(PgConnection& server);

}  // namespace duzov
