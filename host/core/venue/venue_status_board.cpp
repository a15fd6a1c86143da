/*
 * Keeps the worker's latest VenueStatus behind a mutex. connected and offline replace the whole
 * status but carry the pulled total over, and pulledRows updates only that total. toJson takes one
 * copy through status() before building the object, so its fields all come from the same moment.
 */
#include "venue/venue_status_board.hpp"

namespace duzov {

void VenueStatusBoard::connected(std::int64_t waiting, std::int64_t waitingTickets) {
  const std::lock_guard lock(mutex_);
  status_ = VenueStatus{
      VenueStatus::State::connected, std::nullopt, waiting, waitingTickets, "", status_.pulled};
}

void VenueStatusBoard::offline(std::int64_t nowMs, std::int64_t waiting,
                               std::int64_t waitingTickets, std::string problem) {
  const std::lock_guard lock(mutex_);
  // A failure at 1000 ms and another at 6000 ms both report offlineSince 1000. connected clears it
  // to nullopt, so the next failure starts from its own time.
  const std::int64_t since = status_.offlineSince.value_or(nowMs);
  status_ = VenueStatus{VenueStatus::State::offline, since,         waiting, waitingTickets,
                        std::move(problem),          status_.pulled};
}

void VenueStatusBoard::pulledRows(std::int64_t total) {
  const std::lock_guard lock(mutex_);
  status_.pulled = total;
}

VenueStatus VenueStatusBoard::status() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

json VenueStatusBoard::toJson() const {
  const VenueStatus now = status();
  const char* state = now.state == VenueStatus::State::connected ? "connected"
                      : now.state == VenueStatus::State::offline ? "offline"
                                                                 : "connecting";
  return json{{"state", state},
              {"server", server_},
              {"counter", counterCode_},
              {"offlineSince", now.offlineSince ? json(*now.offlineSince) : json(nullptr)},
              {"waiting", now.waiting},
              {"waitingTickets", now.waitingTickets},
              {"problem", now.problem.empty() ? json(nullptr) : json(now.problem)},
              {"pulled", now.pulled}};
}

}  // namespace duzov
