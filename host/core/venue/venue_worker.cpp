/*
 * Runs one VenueSync on its own thread in a loop. Each round catches up, posts the pulled total
 * and the waiting counts to the board, then sleeps until the next round, a nudge or a stop. A
 * successful round waits the fixed interval. A failed one disconnects and waits a retry that
 * doubles each time up to the longest, and the next success resets it. The destructor sets
 * stopping_ under the mutex, wakes the thread and joins it.
 */
#include "venue/venue_worker.hpp"

#include <algorithm>

#include "base/wall_clock.hpp"
#include "venue/venue_sync.hpp"

namespace duzov {

VenueWorker::VenueWorker(VenueSettings settings, std::filesystem::path databaseFile,
                         VenueStatusBoard& board, VenueTiming timing)
    : board_(board),
      timing_(timing),
      thread_([this, settings = std::move(settings), file = std::move(databaseFile)]() mutable {
        run(std::move(settings), std::move(file));
      }) {}

VenueWorker::~VenueWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void VenueWorker::nudge() {
  {
    const std::lock_guard lock(mutex_);
    nudged_ = true;
  }
  wake_.notify_all();
}

bool VenueWorker::pause(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, wait, [this] { return stopping_ || nudged_; });
  // Clearing the flag here means any number of nudges during one round start only one extra round.
  nudged_ = false;
  return !stopping_;
}

void VenueWorker::run(VenueSettings settings, std::filesystem::path databaseFile) {
  VenueSync sync(std::move(settings), std::move(databaseFile), timing_.connectTimeoutSeconds);
  std::chrono::milliseconds retry = timing_.firstRetry;
  for (;;) {
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    const Status round = sync.catchUp(timing_.batchRows);
    // Also after a round cut short: the rows it applied are on this counter.
    board_.pulledRows(sync.pulledRows());
    Result<std::int64_t> waiting = sync.waitingCount();
    // A failed count shows as 0 on the board rather than ending the loop.
    const std::int64_t left = waiting ? waiting.value() : 0;
    Result<std::int64_t> tickets = sync.waitingTickets();
    const std::int64_t leftTickets = tickets ? tickets.value() : 0;
    std::chrono::milliseconds wait = timing_.between;
    if (round) {
      board_.connected(left, leftTickets);
      retry = timing_.firstRetry;
    } else {
      // A connection that failed once is opened anew next time, whatever broke.
      sync.disconnect();
      board_.offline(nowMilliseconds(), left, leftTickets, round.error());
      wait = retry;
      // With a first retry of 1 s and a longest of 30 s, successive failures wait 1, 2, 4, 8, 16,
      // 30 and then 30 s again.
      retry = std::min(retry * 2, timing_.longestRetry);
    }
    if (!pause(wait)) return;
  }
}

}  // namespace duzov
