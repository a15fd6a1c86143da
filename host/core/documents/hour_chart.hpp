#pragma once

// The visitors-per-hour chart of the sales report: the pages count the persons of each hour by
// category and send the figures; the host draws them as the pages' own PDF does, a heading, the
// busiest hour in words with a legend, and one stacked bar per hour of the day. As a plan block:
//   {"chart": {"heading": "Visitors per Hour", "sectionBreak": 200,
//              "caption": "Busiest hour: 11:00–12:00, 4 persons", "axisTitle": "Hour of the day",
//              "scaleTop": 8, "series": [{"label": "Adults", "colour": [59, 130, 246],
//                                         "persons": [24 counts, hour 0 first]}]}}

#include "base/json.hpp"
#include "base/result.hpp"
#include "documents/report_document.hpp"

namespace duzov {

// What is wrong with the chart's figures, as the rest of a sentence ("has no \"caption\" text").
Status checkHourChart(const json& chart);

// Draws a chart checkHourChart accepted below the cursor, on a new page when the cursor is past
// its "sectionBreak", and moves the cursor past it.
void drawHourChart(ReportDocument& document, const json& chart);

}  // namespace duzov
