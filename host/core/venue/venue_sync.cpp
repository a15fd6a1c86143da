/*
 * Drives one counter's exchange with the venue server on top of its ledger and the push and pull
 * helpers. ready opens the ledger and, when no live connection exists, connects, checks the server
 * schema and moves the ledger above this counter's highest number on the server. push, pull and
 * catchUp each call ready first. catchUp pushes full batches until a short one, then pulls pages
 * the same way, and only then settles a pending restore. The connection, ledger, venue id and
 * settling restore persist across calls on one object.
 */
#include "venue/venue_sync.hpp"

#include <algorithm>
#include <utility>

#include "venue/server_schema.hpp"
#include "venue/venue_counters.hpp"

namespace duzov {

bool isCounterCode(std::string_view code) {
  // "G2" and "EAST" fit. "2G" fails the first-letter test, "g1" fails because of the lowercase
  // letter, and "NORTH" is five long.
  return !code.empty() && code.size() <= 4 && code[0] >= 'A' && code[0] <= 'Z' &&
         code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string_view::npos;
}

std::string counterCodeProblem(std::string_view code) {
  if (isCounterCode(code)) return "";
  return "The counter code \"" + std::string(code) +
         "\" does not fit ticket numbers: use 1 to 4 capital letters and digits starting with a "
         "letter (such as G1 or EAST)";
}

std::string restoredSaleRefusal(const VenueSettings& settings) {
  return "This counter's records were restored from a backup and have not yet caught up with "
         "the venue server at " +
         serverName(settings) +
         ": it sells again once they have, so that no ticket number is given twice. Check the "
         "network and the server";
}

VenueSync::VenueSync(VenueSettings settings, std::filesystem::path databaseFile, int timeoutSeconds)
    : settings_(std::move(settings)),
      databaseFile_(std::move(databaseFile)),
      timeoutSeconds_(timeoutSeconds) {}

Status VenueSync::ready() {
  if (!isCounterCode(settings_.counterCode))
    return Error{counterCodeProblem(settings_.counterCode)};
  if (Status opened = openLedger(); !opened) return opened;
  // A live connection skips everything below; after disconnect() or a lost connection, every step
  // runs again.
  if (server_ && !server_->lost()) return Done{};
  server_.reset();
  Result<std::unique_ptr<PgConnection>> server = PgConnection::open(settings_, timeoutSeconds_);
  if (!server) return Error{server.error()};
  // The string returned here becomes venueId_, the key under which the ledger keeps its pull
  // position.
  Result<std::string> venue = ensureServerSchema(*server.value());
  if (!venue) return Error{venue.error()};
  // A database brought back from an older copy would give again numbers the server holds.
  Result<std::int64_t> last = counterLastSeq(*server.value(), settings_.counterCode);
  if (!last) return Error{last.error()};
  // Behind the server, it catches up as after a restore (catchUp).
  if (Result<bool> moved = ledger_->moveAbove(last.value()); !moved) return Error{moved.error()};
  venueId_ = venue.value();
  // server_ is set only once every step has succeeded, so any failure leaves it empty and the next
  // call retries from the start.
  server_ = std::move(server).value();
  return Done{};
}

Result<std::int64_t> VenueSync::push(std::int64_t rows) {
  if (Status up = ready(); !up) return Error{up.error()};
  Result<std::vector<VenueRow>> waiting = ledger_->waiting(rows);
  if (!waiting) return Error{waiting.error()};
  if (waiting.value().empty()) return std::int64_t{0};
  Result<PushOutcome> pushed = pushRows(*server_, settings_.counterCode, waiting.value());
  if (!pushed) return Error{pushed.error()};
  // The ledger is told only after pushRows has committed. If this step fails, the same rows go up
  // again and the server counts them as already held.
  if (Status sent = ledger_->sent(waiting.value().back().counterSeq); !sent) {
    return Error{sent.error()};
  }
  return static_cast<std::int64_t>(waiting.value().size());
}

Result<std::int64_t> VenueSync::pull(std::int64_t rows) {
  if (Status up = ready(); !up) return Error{up.error()};
  Result<std::int64_t> position = ledger_->position(venueId_);
  if (!position) return Error{position.error()};
  Result<std::vector<VenueRow>> pulled = pullRows(*server_, position.value(), rows);
  if (!pulled) return Error{pulled.error()};
  if (Status applied = ledger_->applyPulled(venueId_, pulled.value()); !applied) {
    return Error{applied.error()};
  }
  // This counter's own rows come back too; they change nothing here.
  pulledRows_ +=
      std::count_if(pulled.value().begin(), pulled.value().end(),
                    [&](const VenueRow& row) { return row.counter != settings_.counterCode; });
  // Every row fetched is counted, own rows included, so catchUp's loop stops only on a page
  // shorter than the limit.
  return static_cast<std::int64_t>(pulled.value().size());
}

Status VenueSync::catchUp(std::int64_t batchRows) {
  if (Status up = ready(); !up) return up;
  Result<std::optional<std::int64_t>> restored = ledger_->unsettledRestore();
  if (!restored) return Error{restored.error()};
  // The position is forgotten once per restore. A later catchUp for the same restore, after an
  // earlier one was cut short, keeps its pull progress instead of starting from the first row
  // again.
  if (restored.value() && settling_ != restored.value()) {
    if (Status forgot = ledger_->forgetPosition(venueId_); !forgot) return forgot;
    settling_ = restored.value();
  }
  for (;;) {
    Result<std::int64_t> pushed = push(batchRows);
    if (!pushed) return Error{pushed.error()};
    // With batchRows 500, pushes of 500, 500 and then 120 end the loop. A batch that is exactly
    // full costs one more call, which returns 0.
    if (pushed.value() < batchRows) break;
  }
  for (;;) {
    Result<std::int64_t> pulled = pull(batchRows);
    if (!pulled) return Error{pulled.error()};
    if (pulled.value() < batchRows) break;
  }
  // A restore is settled only after both loops finish without error, so an interrupted catch-up
  // keeps sales refused and resumes on the next round.
  if (settling_) {
    if (Status settled = ledger_->settleRestore(*settling_); !settled) return settled;
    settling_.reset();
  }
  return touchCounter(*server_, settings_.counterCode);
}

Status VenueSync::openLedger() {
  if (ledger_) return Done{};
  Result<std::unique_ptr<CounterLedger>> ledger = CounterLedger::open(databaseFile_);
  if (!ledger) return Error{ledger.error()};
  // Made again each time, so a database joined before the guard, or one restored from a copy
  // made before it, has it too.
  if (Status guarded = ledger.value()->guardSales(restoredSaleRefusal(settings_)); !guarded) {
    return guarded;
  }
  ledger_ = std::move(ledger).value();
  return Done{};
}

Result<std::int64_t> VenueSync::waitingCount() {
  if (Status opened = openLedger(); !opened) return Error{opened.error()};
  return ledger_->waitingCount();
}

Result<std::int64_t> VenueSync::waitingTickets() {
  if (Status opened = openLedger(); !opened) return Error{opened.error()};
  return ledger_->waitingTickets();
}

}  // namespace duzov
