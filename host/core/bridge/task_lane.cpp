#include "bridge/task_lane.hpp"

#include <cstdio>
#include <exception>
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
    // The tasks handed over answer their own failures; this keeps the lane alive for the
    // messages behind one that escaped, and leaves a trace of it.
    try {
      task();
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "zuvo-duzov: a task of a command lane failed: %s\n", failure.what());
    } catch (...) {
      std::fputs("zuvo-duzov: a task of a command lane failed\n", stderr);
    }
  }
}

}  // namespace duzov
