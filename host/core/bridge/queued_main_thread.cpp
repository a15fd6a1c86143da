/*
 * Keeps posted tasks in a queue until the owning thread runs them: post appends under the mutex
 * and wakes a waiter, and runUntil or runPending pop and run one task at a time.
 */
#include "bridge/queued_main_thread.hpp"

#include <utility>

namespace duzov {

void QueuedMainThread::post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_one();
}

bool QueuedMainThread::runUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A false wait means the deadline passed with the queue empty; done is checked again only
      // after each task runs.
      if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
  return true;
}

int QueuedMainThread::runPending() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (tasks_.empty()) return ran;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    ++ran;
  }
}

}  // namespace duzov
