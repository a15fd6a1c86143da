#pragma once

// The venue server's tables, made and versioned by the program itself.
//
// venue_schema      one row: the schema version, the venue's id (random, made with it) and the
//                   key check: a fixed text sealed under the venue's data key by the counter
//                   that made it, so a joining counter can tell the venue's recovery key
//                   without the server ever holding the key or a plaintext of the venue's
// venue_counters    each counter's code, its last contact and the highest of its own row
//                   numbers the server holds
// venue_rows        the shared rows as the counters sealed them: kind, id, day, created, body
//                   (opaque bytes), the counter they came from and that counter's own number;
//                   server_seq is the server's order, which every counter applies
// venue_conflicts   a second, different body for an append-only row, kept aside for an admin

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "venue/pg_connection.hpp"

namespace duzov {

inline constexpr std::int64_t kVenueSchemaVersion = 1;

// Every push of rows holds this transaction-level advisory lock (see pushRows).
inline constexpr std::int64_t kVenuePushLock = 0x5A55564450555348;  // "ZUVDPUSH"

// Makes the tables when the database has none (harmless when it has them) and gives the
// venue's id; an error when the server holds a schema of a newer version than this program's.
Result<std::string> ensureServerSchema(PgConnection& server);

// Makes the venue on an empty server: its tables, the key check and the first counter's code;
// an error a person can act on when the server holds a venue already.
Status foundVenue(PgConnection& server, const std::string& keyCheck, std::string_view counter);

// The venue's key check ("" for a venue made before it had one); an error when the server
// holds no venue.
Result<std::string> venueKeyCheck(PgConnection& server);

}  // namespace duzov
