#pragma once

// One counter's exchange with its venue server: its waiting writes go up in batches, the
// venue's rows come down in the server's order. Each step stands alone, so a step cut short
// (the server gone, the program killed) is simply done again: the server takes a counter's
// number once, and the position moves only with the rows it covers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "venue/counter_ledger.hpp"
#include "venue/pg_connection.hpp"
#include "venue/venue_settings.hpp"

namespace duzov {

// Why a sale is refused between a restore and the counter's catch-up with the server.
std::string restoredSaleRefusal(const VenueSettings& settings);

// Whether a counter code fits ticket numbers: 1 to 4 of A-Z and 0-9, starting with a letter.
bool isCounterCode(std::string_view code);
// What is wrong with a code, for the person who typed it; "" when it fits.
std::string counterCodeProblem(std::string_view code);

class VenueSync {
 public:
  VenueSync(VenueSettings settings, std::filesystem::path databaseFile, int timeoutSeconds = 5);

  // One batch of at most `rows` waiting writes; how many the server now holds.
  Result<std::int64_t> push(std::int64_t rows);
  // One page of at most `rows` rows of the venue; how many were applied.
  Result<std::int64_t> pull(std::int64_t rows);
  // Pushes until nothing waits, then pulls until nothing is new. After a restore (or with a
  // database found behind what the server holds from this counter) the pull starts again from
  // the server's first row, so the rows lost with the restore, this counter's own among them,
  // come back; only then does the counter sell again (CounterLedger::settleRestore).
  Status catchUp(std::int64_t batchRows);
  // The other counters' rows applied here by this object so far.
  std::int64_t pulledRows() const { return pulledRows_; }

  // The writes not yet on the server, read from the counter's own database (works offline).
  Result<std::int64_t> waitingCount();
  // The tickets among them.
  Result<std::int64_t> waitingTickets();
  // Drops the connection to the server (after a failure, or to go offline).
  void disconnect() { server_.reset(); }
  const VenueSettings& settings() const { return settings_; }

 private:
  Status openLedger();
  Status ready();

  VenueSettings settings_;
  std::filesystem::path databaseFile_;
  int timeoutSeconds_;
  std::unique_ptr<PgConnection> server_;
  std::unique_ptr<CounterLedger> ledger_;
  std::string venueId_;
  std::int64_t pulledRows_ = 0;
  // The restore this exchange is catching up with, its pull started again from the first row.
  std::optional<std::int64_t> settling_;
};

}  // namespace duzov
