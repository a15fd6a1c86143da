#pragma once

// Persons per hour of the day over the tickets the sales report writes, counted by the host as it
// writes them, so a period is read once: the same rule as the pages' visitorsPerHour.ts, each
// ticket's persons in its category's hour on the local clock, what its categories miss (a ticket
// sold under an earlier counting mode) apart, and a ticket whose time does not read passed over.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace duzov {

inline constexpr std::size_t kHoursOfDay = 24;

class VisitorsTally {
 public:
  // The counted chart's "countFromTickets" (checked by checkCountedChart).
  explicit VisitorsTally(const json& countFromTickets);

  void add(const json& ticket);

  // The chart block with its figures, as drawHourChart draws it: the series, the busiest hour
  // as its caption, and the top of its scale.
  json chart(const json& countedChart) const;

 private:
  using Hours = std::array<double, kHoursOfDay>;
  std::vector<std::string> countFields_;
  std::vector<Hours> byCategory_;
  Hours outside_{};
};

// The persons at the top of the chart's scale for its tallest bar: a whole number of its four
// grid steps of 1, 2 or 5 times a power of ten, as the pages' chart reckons it
// (reports/hourScale.ts).
double chartScaleTop(double most);

// "Busiest hour: 11:00–12:00, 142 persons" for the hour with the most persons (the earliest of a
// tie), or "No visitors in this period".
std::string busiestHourText(const std::array<double, kHoursOfDay>& totals);

}  // namespace duzov
