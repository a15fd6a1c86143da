#pragma once

// The counter's side of a venue, kept in its own record database beside the rows:
//
// venue_outbox   every write of a shared kind (sync_kinds.hpp) not yet taken by the server,
//                numbered by this counter's own sequence. Triggers on the records table write
//                it, so it is in the same transaction as the sale: nothing is lost between the
//                write and the push, and the sale never waits on the network.
// venue_state    the next number of the sequence, the server position reached in each venue
//                pulled from, a flag that keeps rows pulled from the server out of the
//                outbox while they are applied, and the count of restores (the record
//                database's meta row "restores") the counter has caught up after.
//
// Between a restore and that catch-up the database may be behind what the server holds from
// this counter, tickets and their numbers among it: triggers refuse to write a daily serial
// then, so no sale draws a number until the counter holds every ticket it sold.
//
// A database that never joined a venue has none of these: the record commands work on it
// exactly as before. Used by the sync worker alone, through a connection of its own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "records/sqlite_handle.hpp"
#include "venue/venue_rows.hpp"

namespace duzov {

class CounterLedger {
 public:
  // Opens the record database `file` (made by RecordDatabase) and, on its first join, makes the
  // outbox and its triggers and queues the shared rows it already holds (unless
  // `shareHeldRows` is false: a counter joining a venue takes the venue's rows instead).
  static Result<std::unique_ptr<CounterLedger>> open(const std::filesystem::path& file,
                                                     bool shareHeldRows = true);

  // The oldest `limit` writes waiting for the server, in order (counter left empty).
  Result<std::vector<VenueRow>> waiting(std::int64_t limit);
  Result<std::int64_t> waitingCount();
  // The tickets among them.
  Result<std::int64_t> waitingTickets();
  // The server holds every write up to `counterSeq`: they leave the outbox.
  Status sent(std::int64_t counterSeq);
  // After a restore from an older copy, the server may already hold numbers this database is
  // about to give again: the waiting writes move above `serverLast`, and so does the sequence.
  // True when they had to move: the database is behind the server (a copy put back by hand,
  // say), and a restore is counted, so the counter catches up before it sells again.
  Result<bool> moveAbove(std::int64_t serverLast);

  // Makes (again) the triggers that refuse a daily serial while a restore is not caught up
  // with, `refusal` being their message.
  Status guardSales(std::string_view refusal);
  // The count of restores when the counter has not caught up after the last one; none when it
  // has.
  Result<std::optional<std::int64_t>> unsettledRestore();
  // The next pull in the venue `venueId` starts from the server's first row.
  Status forgetPosition(std::string_view venueId);
  // The counter caught up after restore number `restores` (unless another came since): its
  // daily serials go, since they may be older than its tickets, and sales are taken again.
  Status settleRestore(std::int64_t restores);

  // The server position reached in the venue `venueId` (0 at first).
  Result<std::int64_t> position(std::string_view venueId);
  // Applies rows pulled from the venue in one transaction and moves the position to the last:
  // an append-only row never replaces a different body already here; a venue-wide row replaces
  // what is here unless a write of this counter to that row still waits to be sent (it will
  // reach the server later, so it is the newer one).
  Status applyPulled(std::string_view venueId, const std::vector<VenueRow>& rows);

 private:
  explicit CounterLedger(std::unique_ptr<SqliteConnection> connection);
  std::unique_ptr<SqliteConnection> connection_;
};

}  // namespace duzov
