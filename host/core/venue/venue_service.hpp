#pragma once

// The counter's membership of a venue while the program runs: the sync worker and its status
// board when the counter is in a venue, and a thread of the venue's own for the commands that
// talk to the server (making, joining and leaving the venue, listing its counters), so neither
// the window nor the sale's record writes ever wait on the network.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"
#include "bridge/task_lane.hpp"
#include "keys/venue_password_store.hpp"
#include "venue/venue_settings.hpp"
#include "venue/venue_status_board.hpp"
#include "venue/venue_worker.hpp"

namespace duzov {

class VenueService {
 public:
  VenueService(MainThread& mainThread, VenuePasswords& passwords, VenueTiming timing = {});
  // Finishes the commands handed over, then stops the worker.
  ~VenueService();
  VenueService(const VenueService&) = delete;
  VenueService& operator=(const VenueService&) = delete;

  // Runs `work` on the venue's thread after the venue commands before it; its result goes to
  // `reply` on the main thread.
  void run(std::function<Result<json>()> work, CommandReply reply);

  // {"state": "alone"}, or the worker's board (VenueStatusBoard::toJson). Any thread.
  json status() const;
  // The worker's next round starts now (after a record write). Any thread.
  void nudge();

  // The rest runs on the venue's thread.

  // Starts the worker for the counter whose records are `databaseFile`, in place of any
  // running one.
  void start(const VenueSettings& settings, const std::filesystem::path& databaseFile);
  // Stops the worker (after the round it is in).
  void stop();
  // The venue's settings with the password, while in a venue.
  std::optional<VenueSettings> settings() const;
  std::optional<std::filesystem::path> databaseFile() const;
  VenuePasswords& passwords() { return passwords_; }
  const VenueTiming& timing() const { return timing_; }

 private:
  MainThread& mainThread_;
  VenuePasswords& passwords_;
  const VenueTiming timing_;
  mutable std::mutex mutex_;
  std::optional<VenueSettings> settings_;
  std::optional<std::filesystem::path> databaseFile_;
  std::unique_ptr<VenueStatusBoard> board_;
  std::unique_ptr<VenueWorker> worker_;  // after the board it writes to
  TaskLane lane_;                        // last: it ends first, after its commands
};

}  // namespace duzov
