#include "bridge/task_lane.hpp"

#include <utility>

namespace duzov {

TaskLane::TaskLane() : thread_([this] { run(); }) {}

TaskLane::~TaskLane() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TaskLane::push(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskLane::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // The tasks handed over answer their own failures; this only keeps the lane alive.
    try {
      task();
    } catch (...) {
    }
  }
}

}  // namespace duzov
