#pragma once

// The visitors-per-hour chart of the sales report: the pages count the persons of each hour by
// category and send the figures; the host draws them as the pages' own PDF does, a heading, the
// busiest hour in words with a legend, and one stacked bar per hour of the day. As a plan block:
//   {"chart": {"heading": "Visitors per Hour", "sectionBreak": 200,
//              "caption": "Busiest hour: 11:00–12:00, 4 persons", "axisTitle": "Hour of the day",
//              "scaleTop": 8, "series": [{"label": "Adults", "colour": [59, 130, 246],
//                                         "persons": [24 counts, hour 0 first]}]}}
// Or the host counts the persons itself from the tickets it writes, so the period is read once:
// the block names the categories instead of carrying figures, and comes after the "tickets" one:
//   {"chart": {"heading": "Visitors per Hour", "sectionBreak": 200, "axisTitle": "Hour of the day",
//              "countFromTickets": {
//                "categories": [{"label": "Adults", "countField": "adult_count",
//                                "colour": [59, 130, 246]}],
//                "outside": {"label": "Not by category", "colour": [148, 163, 184]}}}}
// (documents/visitors_tally.hpp counts them and gives the chart its figures).

#include "base/json.hpp"
#include "base/result.hpp"
#include "documents/report_document.hpp"

namespace duzov {

// What is wrong with the chart's figures, as the rest of a sentence ("has no \"caption\" text").
Status checkHourChart(const json& chart);

// Whether a chart is one the host counts from the tickets ("countFromTickets").
bool isCountedChart(const json& chart);

// What is wrong with a chart to count from the tickets, as checkHourChart says it.
Status checkCountedChart(const json& chart);

// Draws a chart checkHourChart accepted below the cursor, on a new page when the cursor is past
// its "sectionBreak", and moves the cursor past it.
void drawHourChart(ReportDocument& document, const json& chart);

}  // namespace duzov
