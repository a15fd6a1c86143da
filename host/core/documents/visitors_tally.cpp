/*
 * Counts visitors by local hour for a sales report's chart and builds the chart's JSON. The
 * constructor takes the count field of each category in the plan. add folds tickets in one at a
 * time, into hourly sums per category plus an hourly sum of persons that no category covers. chart
 * then pairs those sums with the plan's labels and colours by position, and adds the busiest-hour
 * caption and a rounded scale top.
 */
#include "documents/visitors_tally.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "documents/ticket_row.hpp"

namespace duzov {

namespace {

constexpr double kGridLines = 4;

// A count as the pages take it: a positive number, anything else none.
double personsIn(const json& ticket, const std::string& field) {
  const auto found = ticket.find(field);
  if (found == ticket.end() || !found->is_number()) return 0;
  const double persons = found->get<double>();
  // NaN, infinities, zero and negatives all count as nobody.
  return std::isfinite(persons) && persons > 0 ? persons : 0;
}

// A number as the pages write it in a text: whole numbers without decimals.
std::string personsText(double persons) {
  if (persons == std::floor(persons) && std::fabs(persons) < 1e15) {
    return std::to_string(static_cast<long long>(persons));
  }
  return json(persons).dump();
}

std::string hourText(std::size_t hour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02zu:00", hour % kHoursOfDay);
  return text;
}

json hoursJson(const std::array<double, kHoursOfDay>& hours) {
  json list = json::array();
  for (const double persons : hours) {
    if (persons == std::floor(persons) && persons < 1e15) {
      list.push_back(static_cast<long long>(persons));
    } else {
      list.push_back(persons);
    }
  }
  return list;
}

}  // namespace

VisitorsTally::VisitorsTally(const json& countFromTickets) {
  for (const json& category : countFromTickets["categories"]) {
    countFields_.push_back(category["countField"].get<std::string>());
  }
  byCategory_.assign(countFields_.size(), Hours{});
}

void VisitorsTally::add(const json& ticket) {
  if (!ticket.is_object()) return;
  const auto date = ticket.find("transaction_date");
  if (date == ticket.end() || !date->is_string()) return;
  const std::optional<int> hour = localHour(date->get_ref<const std::string&>());
  // A ticket without a parseable date is left out of every hour, its members included.
  if (!hour) return;
  const auto at = static_cast<std::size_t>(*hour);
  double inCategories = 0;
  for (std::size_t i = 0; i < countFields_.size(); ++i) {
    const double persons = personsIn(ticket, countFields_[i]);
    byCategory_[i][at] += persons;
    inCategories += persons;
  }
  // member_count is the party's whole size in every mode; what the categories miss shows apart.
  const double rest = personsIn(ticket, "member_count") - inCategories;
  // Example: adults 2, children 1 and member_count 5 put 2 persons in outside. A member_count
  // below the categories' sum adds nothing there rather than taking any away.
  if (rest > 0) outside_[at] += rest;
}

json VisitorsTally::chart(const json& countedChart) const {
  const json& counted = countedChart["countFromTickets"];
  json series = json::array();
  std::array<double, kHoursOfDay> totals{};
  const auto addSeries = [&](const json& named, const Hours& persons) {
    series.push_back(
        {{"label", named["label"]}, {"colour", named["colour"]}, {"persons", hoursJson(persons)}});
    for (std::size_t hour = 0; hour < kHoursOfDay; ++hour) totals[hour] += persons[hour];
  };
  for (std::size_t i = 0; i < byCategory_.size(); ++i) {
    addSeries(counted["categories"][i], byCategory_[i]);
  }
  // The outside series appears only when some hour has persons outside the categories.
  if (std::any_of(outside_.begin(), outside_.end(), [](double n) { return n > 0; })) {
    addSeries(counted["outside"], outside_);
  }
  return {{"heading", countedChart["heading"]},
          {"sectionBreak", countedChart["sectionBreak"]},
          {"caption", busiestHourText(totals)},
          {"axisTitle", countedChart["axisTitle"]},
          {"scaleTop", chartScaleTop(*std::max_element(totals.begin(), totals.end()))},
          {"series", std::move(series)}};
}

double chartScaleTop(double most) {
  // Trace: a most of 37 gives rough 9.25 and power 1; 1, 2 and 5 fall short, so step is 10 and the
  // top is 40. A most of 0 is taken as 1: rough 0.25, power 0.1, step 0.5, rounded up to 1, top 4,
  // the least ever returned.
  const double rough = std::max(1.0, most) / kGridLines;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = 10 * power;
  for (const double times : {1.0, 2.0, 5.0, 10.0}) {
    if (times * power >= rough) {
      step = times * power;
      break;
    }
  }
  return std::max(kGridLines, std::ceil(step) * kGridLines);
}

std::string busiestHourText(const std::array<double, kHoursOfDay>& totals) {
  std::optional<std::size_t> busiest;
  for (std::size_t hour = 0; hour < kHoursOfDay; ++hour) {
    // Strict > keeps the earliest hour on a tie, and an hour at zero never qualifies.
    if (totals[hour] > 0 && (!busiest || totals[hour] > totals[*busiest])) busiest = hour;
  }
  if (!busiest) return "No visitors in this period";
  const double persons = totals[*busiest];
  // The modulo in hourText turns the hour after the last one back into 00:00 for the end of the
  // range.
  return "Busiest hour: " + hourText(*busiest) + "\u2013" + hourText(*busiest + 1) + ", " +
         (persons == 1 ? std::string("1 person") : personsText(persons) + " persons");
}

}  // namespace duzov
