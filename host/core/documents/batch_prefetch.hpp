#pragma once

// A document's ticket batches read on a thread of their own, a few batches ahead of the layout.
// Reading and opening a year's rows takes about as long as a third of laying them out; on a
// computer of two cores the two now go side by side instead of one after the other.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "documents/document_plan.hpp"

namespace duzov {

class PrefetchedBatches {
 public:
  // Starts reading `source` at once, holding at most `ahead` batches the layout has not taken.
  PrefetchedBatches(TicketBatches source, std::size_t ahead);
  // Stops the reading after the batch it is on (a cancelled or failed document) and waits.
  ~PrefetchedBatches();
  PrefetchedBatches(const PrefetchedBatches&) = delete;
  PrefetchedBatches& operator=(const PrefetchedBatches&) = delete;

  // The source's next batch, in order, with its answer: true and filled, false at the end, or
  // its error.
  Result<bool> next(std::vector<json>& batch);

 private:
  struct Read {
    std::vector<json> tickets;
    std::optional<std::string> error;
    bool end = false;
  };
  void read();

  TicketBatches source_;
  const std::size_t ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Read> ready_;
  bool stopping_ = false;
  bool ended_ = false;  // the layout has taken the end or an error
  std::thread reader_;  // last: it starts when the rest is in place
};

}  // namespace duzov
