/*
 * Checks VisitorsTally, which counts persons per local hour from ticket JSON, and chartScaleTop,
 * each against fixed cases. countedChart builds the chart plan that a counting mode names, and its
 * countFromTickets part configures the tally. Tickets are then added one by one, and chart()
 * returns one series per category, each holding 24 hourly person counts, together with a caption
 * that names the busiest hour. Tickets carry an India offset through soldAt and are counted in the
 * Asia/Kolkata zone.
 */
#include "documents/visitors_tally.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "documents/document_plan.hpp"
#include "local_zone.hpp"
#include "test_files.hpp"

namespace duzov::testing {
namespace {

// The counted chart of a counting mode, as the pages' plan names it.
json countedChart(const std::vector<std::pair<const char*, const char*>>& categories) {
  // Four colours give one per category plus one for the outside series, which is enough for the
  // modes here with 1, 2 and 3 categories.
  const json colours = {{59, 130, 246}, {245, 158, 11}, {16, 185, 129}, {148, 163, 184}};
  json list = json::array();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    list.push_back({{"label", categories[i].first},
                    {"countField", categories[i].second},
                    {"colour", colours[i]}});
  }
  // The tally takes only countFromTickets. The whole plan goes to chart(), but these tests read
  // back only its series and caption.
  return {{"heading", "Visitors per Hour"},
          {"sectionBreak", 200},
          {"axisTitle", "Hour of the day"},
          {"countFromTickets",
           {{"categories", list},
            {"outside", {{"label", "Not by category"}, {"colour", colours[categories.size()]}}}}}};
}

const std::vector<std::pair<const char*, const char*>> kMembers = {{"Members", "member_count"}};
const std::vector<std::pair<const char*, const char*>> kAdultsAndChildren = {
    {"Adults", "adult_count"}, {"Children", "child_count"}};
const std::vector<std::pair<const char*, const char*>> kMalesFemalesAndChildren = {
    {"Males", "male_count"}, {"Females", "female_count"}, {"Children", "child_count"}};

// A ticket sold at a wall-clock time in India (UTC+5:30), with its counts.
json soldAt(const char* local, json counts) {
  // The +05:30 suffix makes the written time an instant whose Asia/Kolkata hour is the hour as
  // written.
  counts["transaction_date"] = std::string(local) + "+05:30";
  return counts;
}

// The same cases as the pages' visitorsPerHour.test.ts, counted in India's zone: the hours that
// have anyone with the persons of each series, the series' labels and the caption.
TEST(VisitorsTally, CountsPersonsPerLocalHourAsThePagesDo) {
  const LocalZone india("Asia/Kolkata");
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> mode;
    std::vector<json> tickets;
    std::vector<std::string> labels;
    // Only hours with a total above zero, each listing the persons of every series in label order.
    std::map<int, std::vector<int>> hours;
    const char* busiest;
  };
  // Worked cases: 3 + 4 members in hour 11 make 7. A tie at 5 goes to 09:00 rather than 16:00. In
  // the adults-and-children mode, a ticket with only member_count adds its 2 to the outside
  // series, giving {1, 1, 2}, 4 in that hour. 18:45 UTC plus 5:30 is 00:15, hour 0.
  const Case cases[] = {
      {"an empty period", kMembers, {}, {"Members"}, {}, "No visitors in this period"},
      {"one hour, two tickets",
       kMembers,
       {soldAt("2026-01-10T11:05:00", {{"member_count", 3}}),
        soldAt("2026-01-10T11:59:59", {{"member_count", 4}})},
       {"Members"},
       {{11, {7}}},
       "Busiest hour: 11:00–12:00, 7 persons"},
      {"a tie goes to the earlier hour",
       kMembers,
       {soldAt("2026-01-10T16:10:00", {{"member_count", 5}}),
        soldAt("2026-01-10T09:30:00", {{"member_count", 5}}),
        soldAt("2026-01-11T12:00:00", {{"member_count", 2}})},
       {"Members"},
       {{9, {5}}, {12, {2}}, {16, {5}}},
       "Busiest hour: 09:00–10:00, 5 persons"},
      {"23:59 and 00:00 fall in the last and the first hour, on the counter's clock",
       kMembers,
       {soldAt("2026-01-10T23:59:00", {{"member_count", 1}}),
        soldAt("2026-01-11T00:00:00", {{"member_count", 2}})},
       {"Members"},
       {{0, {2}}, {23, {1}}},
       "Busiest hour: 00:00–01:00, 2 persons"},
      {"adults and children",
       kAdultsAndChildren,
       {soldAt("2026-01-10T10:15:00",
               {{"member_count", 3}, {"adult_count", 2}, {"child_count", 1}}),
        soldAt("2026-01-10T10:45:00",
               {{"member_count", 1}, {"adult_count", 1}, {"child_count", 0}}),
        soldAt("2026-01-10T14:00:00",
               {{"member_count", 4}, {"adult_count", 0}, {"child_count", 4}})},
       {"Adults", "Children"},
       {{10, {3, 1}}, {14, {0, 4}}},
       "Busiest hour: 10:00–11:00, 4 persons"},
      {"males, females and children",
       kMalesFemalesAndChildren,
       {soldAt("2026-01-10T18:20:00",
               {{"member_count", 6}, {"male_count", 1}, {"female_count", 2}, {"child_count", 3}})},
       {"Males", "Females", "Children"},
       {{18, {1, 2, 3}}},
       "Busiest hour: 18:00–19:00, 6 persons"},
      {"a ticket of an earlier mode counts its party outside the categories",
       kAdultsAndChildren,
       {soldAt("2026-01-10T08:00:00", {{"member_count", 2}}),
        soldAt("2026-01-10T08:30:00",
               {{"member_count", 2}, {"adult_count", 1}, {"child_count", 1}})},
       {"Adults", "Children", "Not by category"},
       {{8, {1, 1, 2}}},
       "Busiest hour: 08:00–09:00, 4 persons"},
      {"one person in the busiest hour",
       kMembers,
       {soldAt("2026-01-10T23:10:00", {{"member_count", 1}})},
       {"Members"},
       {{23, {1}}},
       "Busiest hour: 23:00–00:00, 1 person"},
      {"a time that does not read and a negative party count no one",
       kMembers,
       {json{{"transaction_date", "not a date"}, {"member_count", 3}},
        soldAt("2026-01-10T07:00:00", {{"member_count", -4}}),
        soldAt("2026-01-10T07:30:00", {{"member_count", 2}})},
       {"Members"},
       {{7, {2}}},
       "Busiest hour: 07:00–08:00, 2 persons"},
      {"an evening in UTC is the next day's first hour in India",
       kMembers,
       {json{{"transaction_date", "2026-01-10T18:45:00.000Z"}, {"member_count", 2}}},
       {"Members"},
       {{0, {2}}},
       "Busiest hour: 00:00–01:00, 2 persons"},
  };
  for (const Case& c : cases) {
    const json counted = countedChart(c.mode);
    // A new tally per case, so no counts carry over from one case to the next.
    VisitorsTally tally(counted["countFromTickets"]);
    for (const json& ticket : c.tickets) tally.add(ticket);
    const json chart = tally.chart(counted);
    std::vector<std::string> labels;
    std::map<int, std::vector<int>> hours;
    for (const json& series : chart["series"]) labels.push_back(series["label"]);
    // Rebuilds the hour map the way the cases write it. An hour is kept only when the series'
    // persons add up to more than zero, so an empty period yields an empty map.
    for (int hour = 0; hour < 24; ++hour) {
      std::vector<int> persons;
      int total = 0;
      for (const json& series : chart["series"]) {
        // get<int> throws if a series holds fewer than 24 numbers or non-numbers, which fails the
        // test.
        persons.push_back(series["persons"][hour].get<int>());
        total += persons.back();
      }
      if (total > 0) hours[hour] = persons;
    }
    EXPECT_EQ(labels, c.labels) << c.name;
    EXPECT_EQ(hours, c.hours) << c.name;
    EXPECT_EQ(chart["caption"], c.busiest) << c.name;
  }
}

TEST(VisitorsTally, TheScaleIsFourStepsOfOneTwoOrFive) {
  const std::pair<double, double> cases[] = {{0, 4},     {1, 4},      {4, 4},       {5, 8},
                                             {7, 8},     {9, 20},     {17, 20},     {41, 80},
                                             {142, 200}, {999, 2000}, {4000, 4000}, {4001, 8000}};
  // The top is four equal steps of 1, 2 or 5 times a power of ten, the smallest that reaches most.
  // For 5, steps of 2 give 8; for 9, steps of 5 give 20; for 142, steps of 50 give 200; for 4001,
  // steps of 2000 give 8000. 0 still gets 4.
  for (const auto& [most, top] : cases) EXPECT_EQ(chartScaleTop(most), top) << most;
}

}  // namespace
}  // namespace duzov::testing
