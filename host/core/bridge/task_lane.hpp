#pragma once

// One worker thread that runs the tasks handed to it one at a time, in the order they came.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace duzov {

class TaskLane {
 public:
  TaskLane();
  // Runs every task already handed over, then ends the thread: a write that the pages were
  // promised is never dropped at exit.
  ~TaskLane();
  TaskLane(const TaskLane&) = delete;
  TaskLane& operator=(const TaskLane&) = delete;

  void push(std::function<void()> task);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool closing_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace duzov
