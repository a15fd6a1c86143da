/*
 * Holds the counter's venue membership while the program runs. start swaps in a fresh status board
 * and worker under the mutex, and stop takes them out and lets the worker finish outside it. run
 * queues server commands on the lane and posts each result back to the main thread. The mutex
 * guards the settings, file path, board and worker, so status and nudge may be called from any
 * thread while start and stop run on the venue's thread.
 */
#include "venue/venue_service.hpp"

#include <memory>
#include <utility>

namespace duzov {

VenueService::VenueService(MainThread& mainThread, VenuePasswords& passwords, VenueTiming timing)
    : mainThread_(mainThread), passwords_(passwords), timing_(timing) {}

VenueService::~VenueService() = default;

void VenueService::run(std::function<Result<json>()> work, CommandReply reply) {
  lane_.push([this, work = std::move(work), reply = std::move(reply)]() mutable {
    // The result sits behind a shared_ptr, so the posted lambda carries only a pointer and moves
    // the result out once, when it runs.
    auto result = std::make_shared<Result<json>>(work());
    mainThread_.post([reply = std::move(reply), result]() mutable { reply(std::move(*result)); });
  });
}

json VenueService::status() const {
  const std::lock_guard lock(mutex_);
  // No board means start has not run since the last stop, or never ran at all.
  if (!board_) return json{{"state", "alone"}};
  return board_->toJson();
}

void VenueService::nudge() {
  const std::lock_guard lock(mutex_);
  if (worker_) worker_->nudge();
}

void VenueService::start(const VenueSettings& settings, const std::filesystem::path& databaseFile) {
  // The old worker is stopped first, and its destructor joins its thread, so two workers never run
  // on the same database file at once.
  stop();
  auto board = std::make_unique<VenueStatusBoard>(serverName(settings), settings.counterCode);
  auto worker = std::make_unique<VenueWorker>(settings, databaseFile, *board, timing_);
  const std::lock_guard lock(mutex_);
  settings_ = settings;
  databaseFile_ = databaseFile;
  board_ = std::move(board);
  worker_ = std::move(worker);
}

void VenueService::stop() {
  // The board outlives the worker that writes to it.
  std::unique_ptr<VenueStatusBoard> board;
  std::unique_ptr<VenueWorker> worker;
  {
    const std::lock_guard lock(mutex_);
    worker = std::move(worker_);
    board = std::move(board_);
    settings_.reset();
    databaseFile_.reset();
  }
  // Outside the lock: the worker's last round may take a moment, and status() must not wait.
  worker.reset();
}

std::optional<VenueSettings> VenueService::settings() const {
  const std::lock_guard lock(mutex_);
  return settings_;
}

std::optional<std::filesystem::path> VenueService::databaseFile() const {
  const std::lock_guard lock(mutex_);
  return databaseFile_;
}

}  // namespace duzov
