/*
 * Runs the batch source on a reader thread that stays at most ahead batches in front of next,
 * which hands them out in order; one condition variable wakes each side when the queue changes.
 */
#include "documents/batch_prefetch.hpp"

#include <exception>
#include <utility>

namespace duzov {

// An ahead of zero is raised to one, since the reader waits while the queue holds ahead items and
// would otherwise never deliver.
PrefetchedBatches::PrefetchedBatches(TicketBatches source, std::size_t ahead)
    : source_(std::move(source)), ahead_(ahead == 0 ? 1 : ahead), reader_([this] { read(); }) {}

PrefetchedBatches::~PrefetchedBatches() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

void PrefetchedBatches::read() {
  for (;;) {
    Read got;
    try {
      Result<bool> more = source_(got.tickets);
      if (!more) {
        got.error = more.error();
      } else if (!more.value()) {
        got.end = true;
      }
    } catch (const std::exception& failure) {
      // Out of memory, say: the document ends with it instead of the program.
      got.error = std::string("The tickets could not be read: ") + failure.what();
    }
    // The end or error is queued like a batch, and the reader thread ends after it.
    const bool last = got.end || got.error.has_value();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || ready_.size() < ahead_; });
    if (stopping_) return;
    ready_.push_back(std::move(got));
    lock.unlock();
    changed_.notify_all();
    if (last) return;
  }
}

Result<bool> PrefetchedBatches::next(std::vector<json>& batch) {
  batch.clear();
  std::unique_lock<std::mutex> lock(mutex_);
  // Once the end or an error has been taken, later calls return false without waiting.
  if (ended_) return false;
  changed_.wait(lock, [&] { return !ready_.empty(); });
  Read got = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  changed_.notify_all();
  if (got.error) {
    ended_ = true;
    return Error{*got.error};
  }
  if (got.end) {
    ended_ = true;
    return false;
  }
  batch = std::move(got.tickets);
  return true;
}

}  // namespace duzov
