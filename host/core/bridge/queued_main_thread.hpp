#pragma once

// The main thread of a program without an event loop (the command pipe, the tests): posted
// tasks wait in a queue until the owner runs them.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "bridge/platform.hpp"

namespace duzov {

class QueuedMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override;

  // Runs posted tasks as they come until `done` gives true; false when `patience` ran out
  // first.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds patience);

  // Runs the tasks posted so far (and those they post), without waiting; gives how many ran.
  int runPending();

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace duzov
