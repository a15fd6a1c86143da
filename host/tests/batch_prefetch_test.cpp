// A document's ticket batches read ahead on a thread of their own: every batch reaches the
// layout once and in order whatever the two threads' timing, an error or a throw ends the
// batches with its text, and a layout that stops early ends the reading without waiting on it.

#include "documents/batch_prefetch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "property_seed.hpp"

namespace duzov::testing {
namespace {

// A source of `batches` batches of `size` numbered tickets, then the end (or `failure`).
struct NumberedSource {
  int batches = 0;
  int size = 3;
  std::string failure;
  bool throws = false;
  std::atomic<int> calls{0};

  TicketBatches source() {
    return [this](std::vector<json>& batch) -> Result<bool> {
      const int call = calls++;
      batch.clear();
      if (call < batches) {
        for (int i = 0; i < size; ++i) batch.push_back(json{{"n", call * size + i}});
        return true;
      }
      if (throws) throw std::runtime_error("disk gone");
      if (!failure.empty()) return Error{failure};
      return false;
    };
  }
};

// Every batch, taken until the end or an error; the error's text, "" at the end.
std::string takeAll(PrefetchedBatches& prefetched, std::vector<int>& numbers) {
  std::vector<json> batch;
  for (;;) {
    Result<bool> more = prefetched.next(batch);
    if (!more) return more.error();
    if (!more.value()) return "";
    for (const json& ticket : batch) numbers.push_back(ticket["n"].get<int>());
  }
}

TEST(PrefetchedBatchesTest, EndsAsItsSourceEnds) {
  struct Case {
    const char* name;
    int batches;
    std::string failure;
    bool throws;
    std::string error;
  };
  const Case cases[] = {
      {"no tickets", 0, "", false, ""},
      {"three batches", 3, "", false, ""},
      {"an error after two", 2, "The database is damaged", false, "The database is damaged"},
      {"a throw after one", 1, "", true, "The tickets could not be read: disk gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NumberedSource numbered;
    numbered.batches = c.batches;
    numbered.failure = c.failure;
    numbered.throws = c.throws;
    PrefetchedBatches prefetched(numbered.source(), 2);
    std::vector<int> numbers;
    EXPECT_EQ(takeAll(prefetched, numbers), c.error);
    std::vector<int> expected(static_cast<std::size_t>(c.batches * numbered.size));
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    EXPECT_EQ(numbers, expected);
    // Asked again after its end, it gives the end, not a wait on a reader that has gone.
    std::vector<json> batch{json{{"n", -1}}};
    Result<bool> again = prefetched.next(batch);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again.value());
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(numbered.calls.load(), c.batches + 1);
  }
}

TEST(PrefetchedBatchesTest, EveryBatchArrivesOnceInOrderWhateverTheTiming) {
  const unsigned seed = propertySeed();
  SCOPED_TRACE("DUZOV_PROPERTY_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 40; ++round) {
    const int batches = std::uniform_int_distribution<int>(0, 30)(random);
    const std::size_t ahead = std::uniform_int_distribution<std::size_t>(1, 4)(random);
    std::vector<int> readerPauses;
    std::vector<int> layoutPauses;
    for (int i = 0; i <= batches; ++i) {
      readerPauses.push_back(std::uniform_int_distribution<int>(0, 300)(random));
      layoutPauses.push_back(std::uniform_int_distribution<int>(0, 300)(random));
    }
    std::atomic<int> calls{0};
    const TicketBatches source = [&](std::vector<json>& batch) -> Result<bool> {
      const int call = calls++;
      std::this_thread::sleep_for(std::chrono::microseconds(readerPauses.at(call)));
      batch.clear();
      if (call == batches) return false;
      batch.push_back(json{{"n", call}});
      return true;
    };
    PrefetchedBatches prefetched(source, ahead);
    std::vector<int> numbers;
    std::vector<json> batch;
    for (int i = 0;; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(layoutPauses.at(i)));
      Result<bool> more = prefetched.next(batch);
      ASSERT_TRUE(more) << more.error();
      if (!more.value()) break;
      numbers.push_back(batch.at(0)["n"].get<int>());
    }
    std::vector<int> expected(static_cast<std::size_t>(batches));
    for (int i = 0; i < batches; ++i) expected[static_cast<std::size_t>(i)] = i;
    ASSERT_EQ(numbers, expected) << "round " << round << ", " << ahead << " ahead";
    EXPECT_EQ(calls.load(), batches + 1);
  }
}

TEST(PrefetchedBatchesTest, ALayoutThatStopsEarlyEndsTheReadingWithoutReadingOn) {
  NumberedSource endless;
  endless.batches = 1'000'000;
  {
    PrefetchedBatches prefetched(endless.source(), 2);
    std::vector<json> batch;
    ASSERT_TRUE(prefetched.next(batch).value());
    EXPECT_EQ(batch.at(0)["n"], 0);
  }
  // The reader held at most two batches ahead of the one taken, and the one it was reading.
  EXPECT_LE(endless.calls.load(), 4);
}

}  // namespace
}  // namespace duzov::testing
