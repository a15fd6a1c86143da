#pragma once

// The venue's bridge commands. Their talk with the server runs on the venue's own thread
// (venue_service.hpp) and their reads and writes of the counter's records, short local
// transactions, on the database thread, where the data key lives.

#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// {"state": "alone"} for a counter in no venue, else the sync worker's status
// (VenueStatusBoard::toJson).
Result<json> venue_status(const HostContext& context);

// Makes the venue on an empty server under this counter's data key, registers the counter's
// code, keeps the settings (the password in the keyring or the user's own file), queues every
// record this counter holds and starts the worker; the status.
void venue_create(const HostContext& context, const std::string& host, const std::string& port,
                  const std::string& database, const std::string& user, const std::string& password,
                  const std::string& counter, CommandReply reply);

// Joins a venue made on another counter: the recovery key must be the venue's and becomes this
// counter's data key; a counter holding sales of its own is refused. The status.
void venue_join(const HostContext& context, const std::string& host, const std::string& port,
                const std::string& database, const std::string& user, const std::string& password,
                const std::string& counter, const std::string& recoveryKey, CommandReply reply);

// Leaves the venue, refused while writes wait unless `force` is "yes": the worker stops, the
// settings and the password are forgotten, every record stays. {"state": "alone"}.
void venue_leave(const HostContext& context, const std::string& force, CommandReply reply);

// {"counters": [{"counter", "lastContact": milliseconds or null, "tickets" of `day`,
// "thisCounter"}]} as the server has them.
void venue_counters(const HostContext& context, const std::string& day, CommandReply reply);

// The rows the server kept aside because their id already held another record there:
// {"total", "rows": [{"counter", "kind", "id", "day", "noticed": milliseconds}]}, the newest
// first, at most a screenful of them.
void venue_set_aside(const HostContext& context, CommandReply reply);

// At start, and after a restore: the worker of the active database's venue, from its kept
// settings, in place of any running one (none when the records are in no venue); `done` gets
// the status (or why the worker could not start).
void resumeVenue(const HostContext& context, CommandReply done);

}  // namespace duzov
