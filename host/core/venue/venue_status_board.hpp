#pragma once

// What the sync worker last found, for the venue_status command: written by the worker's
// thread, read from the main thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "base/json.hpp"

namespace duzov {

struct VenueStatus {
  enum class State { connecting, connected, offline };
  State state = State::connecting;
  std::optional<std::int64_t> offlineSince;  // milliseconds since 1970, from the first failure
  std::int64_t waiting = 0;                  // writes not yet on the server
  std::int64_t waitingTickets = 0;           // the tickets among them
  std::string problem;                       // the last failure's text, "" while connected
  std::int64_t pulled = 0;  // rows taken from the other counters since the worker started
};

class VenueStatusBoard {
 public:
  VenueStatusBoard(std::string server, std::string counterCode)
      : server_(std::move(server)), counterCode_(std::move(counterCode)) {}

  void connected(std::int64_t waiting, std::int64_t waitingTickets);
  // Keeps the moment of the first failure while the server stays away.
  void offline(std::int64_t nowMs, std::int64_t waiting, std::int64_t waitingTickets,
               std::string problem);
  // Screens that show the venue read anew when this grows.
  void pulledRows(std::int64_t total);
  VenueStatus status() const;

  // {"state": "connecting"|"connected"|"offline", "server", "counter",
  //  "offlineSince": milliseconds or null, "waiting", "waitingTickets", "problem": text or null,
  //  "pulled"}
  json toJson() const;

 private:
  const std::string server_;
  const std::string counterCode_;
  mutable std::mutex mutex_;
  VenueStatus status_;
};

}  // namespace duzov
