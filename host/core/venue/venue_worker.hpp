#pragma once

// The sync worker: a thread of its own with its own server connection and its own connection to
// the record database, so a sale never waits on the network. It pushes and pulls, waits a
// moment, and does it again; while the server is away it tries again after a wait that doubles
// up to a limit, and says so on the status board.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "venue/venue_settings.hpp"
#include "venue/venue_status_board.hpp"

namespace duzov {

struct VenueTiming {
  std::chrono::milliseconds between{1000};        // after a round that went well
  std::chrono::milliseconds firstRetry{500};      // after the first failure
  std::chrono::milliseconds longestRetry{30000};  // the doubling stops here
  std::int64_t batchRows = 500;
  int connectTimeoutSeconds = 5;
};

class VenueWorker {
 public:
  VenueWorker(VenueSettings settings, std::filesystem::path databaseFile, VenueStatusBoard& board,
              VenueTiming timing = {});
  // Ends the thread after the round it is in.
  ~VenueWorker();
  VenueWorker(const VenueWorker&) = delete;
  VenueWorker& operator=(const VenueWorker&) = delete;

  // Starts the next round now (after a sale, say) instead of after the wait.
  void nudge();

 private:
  void run(VenueSettings settings, std::filesystem::path databaseFile);
  // Waits `wait`, or less when nudged or stopping; false when stopping.
  bool pause(std::chrono::milliseconds wait);

  VenueStatusBoard& board_;
  const VenueTiming timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool nudged_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last, so it starts after everything it uses
};

}  // namespace duzov
