/*
 * Checks and draws the visitors-per-hour chart: 24 stacked bars laid out at fixed mm offsets from
 * where the document's cursor stands. Two plan forms are checked. One carries series, caption and
 * scaleTop figures. The counted form carries countFromTickets, whose categories plus an outside
 * group make up to eight series. drawHourChart reads the figures form's fields without checking
 * them, and always takes 64 mm of height.
 */
#include "documents/hour_chart.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace duzov {

namespace {

constexpr std::size_t kChartHours = 24;
// A chart's series are the counting mode's categories and the persons outside them.
constexpr std::size_t kChartMostSeries = 8;
// Upper bound for one hour's count and for scaleTop.
constexpr double kChartMostPersons = 1e9;
constexpr double kChartPageHeight = 297;

// The places the pages' own PDF gave its chart, in mm from the chart's top.
constexpr double kChartLeft = 14;
constexpr double kChartRight = 196;
// The plot starts 10 mm right of the chart's left edge, leaving room for the right-aligned scale
// counts; its top 12 mm down leaves the caption and legend line above it.
constexpr double kChartPlotLeft = kChartLeft + 10;
constexpr double kChartPlotTop = 12;
constexpr double kChartPlotHeight = 40;
constexpr double kChartHeight = 64;
constexpr int kChartGridLines = 4;

bool isChartNumberWithin(const json& value, double low, double high) {
  return value.is_number() && value.get<double>() >= low && value.get<double>() <= high;
}

// `what` names the owner in the message, e.g. "has a series whose …"; each part must be a JSON
// integer, so 12.5 or 256 fails.
Status checkChartColour(const json& owner, const char* what) {
  const auto colour = owner.find("colour");
  if (colour == owner.end() || !colour->is_array() || colour->size() != 3) {
    return Error{std::string("has ") + what + " without a \"colour\" of red, green and blue"};
  }
  for (const json& part : *colour) {
    if (!part.is_number_integer() || !isChartNumberWithin(part, 0, 255)) {
      return Error{std::string("has ") + what +
                   " whose \"colour\" is not three numbers from 0 to 255"};
    }
  }
  return Done{};
}

// The texts and place every chart has, counted or with its figures.
Status checkChartFrame(const json& chart, std::initializer_list<const char*> texts) {
  if (!chart.is_object()) return Error{"is a \"chart\" that is not an object"};
  for (const char* text : texts) {
    if (!chart.contains(text) || !chart[text].is_string()) {
      return Error{std::string("has no \"") + text + "\" text"};
    }
  }
  if (!chart.contains("sectionBreak") ||
      !isChartNumberWithin(chart["sectionBreak"], 0, kChartPageHeight)) {
    return Error{"has no \"sectionBreak\" on the page"};
  }
  return Done{};
}

// Besides each series' shape, the per-hour sums are compared with scaleTop because the bars stack:
// series of 30 and 25 at one hour need a scaleTop of at least 55.
Status checkChartSeries(const json& series, double scaleTop) {
  if (!series.is_array() || series.empty() || series.size() > kChartMostSeries) {
    return Error{"has no \"series\" list of 1 to 8 series"};
  }
  std::array<double, kChartHours> stacked{};
  for (const json& one : series) {
    if (!one.is_object() || !one.contains("label") || !one["label"].is_string()) {
      return Error{"has a series without a \"label\" text"};
    }
    if (Status colour = checkChartColour(one, "a series"); !colour) return colour;
    const auto persons = one.find("persons");
    if (persons == one.end() || !persons->is_array() || persons->size() != kChartHours) {
      return Error{"has a series without \"persons\" for each of the 24 hours"};
    }
    for (std::size_t hour = 0; hour < kChartHours; ++hour) {
      if (!isChartNumberWithin((*persons)[hour], 0, kChartMostPersons)) {
        return Error{"has a series whose \"persons\" are not counts"};
      }
      stacked[hour] += (*persons)[hour].get<double>();
    }
  }
  for (const double persons : stacked) {
    if (persons > scaleTop) return Error{"has a bar taller than its \"scaleTop\""};
  }
  return Done{};
}

// A count on the scale as the pages write it: "0", "12", "2.5".
std::string chartCountText(double persons) {
  // %g drops trailing zeros and a bare point, so 25 prints "25" and 2.5 prints "2.5".
  char text[32];
  std::snprintf(text, sizeof text, "%g", persons);
  return text;
}

Rgb chartColourOf(const json& colour) {
  return {colour[0].get<int>(), colour[1].get<int>(), colour[2].get<int>()};
}

}  // namespace

// scaleTop is checked before the series, because the series check needs its value.
Status checkHourChart(const json& chart) {
  if (Status frame = checkChartFrame(chart, {"heading", "caption", "axisTitle"}); !frame) {
    return frame;
  }
  if (!chart.contains("scaleTop") ||
      !isChartNumberWithin(chart["scaleTop"], 1, kChartMostPersons)) {
    return Error{"has no \"scaleTop\" of at least 1 person"};
  }
  if (!chart.contains("series")) return Error{"has no \"series\" list of 1 to 8 series"};
  return checkChartSeries(chart["series"], chart["scaleTop"].get<double>());
}

bool isCountedChart(const json& chart) {
  return chart.is_object() && chart.contains("countFromTickets");
}

// The counted form rejects the figures fields outright instead of ignoring them, so a plan cannot
// carry both.
Status checkCountedChart(const json& chart) {
  if (Status frame = checkChartFrame(chart, {"heading", "axisTitle"}); !frame) return frame;
  for (const char* figure : {"series", "caption", "scaleTop"}) {
    if (chart.contains(figure)) {
      return Error{std::string("has both \"countFromTickets\" and a \"") + figure +
                   "\" of figures; it takes one or the other"};
    }
  }
  const json& counted = chart["countFromTickets"];
  if (!counted.is_object()) return Error{"has a \"countFromTickets\" that is not an object"};
  const auto categories = counted.find("categories");
  // At most 7 categories, because the outside group is one more series and a chart holds at most
  // 8.
  if (categories == counted.end() || !categories->is_array() || categories->empty() ||
      categories->size() >= kChartMostSeries) {
    return Error{"has no \"categories\" list of 1 to 7 categories to count"};
  }
  for (const json& category : *categories) {
    if (!category.is_object() || !category.contains("label") || !category["label"].is_string() ||
        !category.contains("countField") || !category["countField"].is_string()) {
      return Error{"has a category without a \"label\" and a \"countField\" text"};
    }
    if (Status colour = checkChartColour(category, "a category"); !colour) return colour;
  }
  const auto outside = counted.find("outside");
  if (outside == counted.end() || !outside->is_object() || !outside->contains("label") ||
      !(*outside)["label"].is_string()) {
    return Error{"has no \"outside\" with a \"label\" text for the persons no category counts"};
  }
  return checkChartColour(*outside, "an \"outside\"");
}

void drawHourChart(ReportDocument& document, const json& chart) {
  using Align = ReportDocument::Align;
  using Anchor = ReportDocument::Anchor;
  // A new page if needed, the heading, 2 mm, and then `top` is where every later place is measured
  // from.
  document.sectionBreak(chart["sectionBreak"].get<double>());
  document.heading(chart["heading"].get<std::string>());
  document.advance(2);
  const double top = document.y();
  const json& series = chart["series"];

  document.label(chart["caption"].get<std::string>(), kChartLeft + 4, top + 2, {true, 9.5, 60},
                 Align::left, Anchor::baseline);
  // The legend, right-aligned on the caption's line, the last series rightmost.
  const TextStyle legend{false, 8, 60};
  // Worked right to left from x = 196: the last series' label ends at 196, its 2.6 mm swatch
  // starts 4 mm left of that label, and 5 mm more separates it from the label before.
  double x = kChartRight;
  for (auto one = series.rbegin(); one != series.rend(); ++one) {
    const std::string label = (*one)["label"].get<std::string>();
    x -= document.textWidth(label, legend);
    document.label(label, x, top + 2, legend, Align::left, Anchor::baseline);
    x -= 4;
    document.fillBox(x, top - 0.3, 2.6, 2.6, chartColourOf((*one)["colour"]));
    x -= 5;
  }

  const double plotTop = top + kChartPlotTop;
  const double plotBottom = plotTop + kChartPlotHeight;
  const double highest = chart["scaleTop"].get<double>();
  // Maps a count to a bar height in mm: with scaleTop 200, 50 persons is 10 mm of the 40 mm plot.
  const auto height = [&](double persons) { return persons / highest * kChartPlotHeight; };
  const TextStyle small{false, 7, 110};
  // Five lines, g = 0 to 4, at quarters of scaleTop: scaleTop 10 gives 0, 2.5, 5, 7.5 and 10, each
  // count right-aligned 2 mm left of the plot.
  for (int g = 0; g <= kChartGridLines; ++g) {
    const double persons = highest / kChartGridLines * g;
    const double y = plotBottom - height(persons);
    document.line(kChartPlotLeft, y, kChartRight, y, 220);
    document.label(chartCountText(persons), kChartPlotLeft - 2, y, small, Align::right,
                   Anchor::middle);
  }

  // (196 − 24) / 24 ≈ 7.17 mm per hour; a bar fills 70% of it, ≈ 5.02 mm, centred, so hour 0's bar
  // starts at ≈ 25.08 mm.
  const double slot = (kChartRight - kChartPlotLeft) / static_cast<double>(kChartHours);
  const double barWidth = slot * 0.7;
  for (std::size_t hour = 0; hour < kChartHours; ++hour) {
    const double barLeft =
        kChartPlotLeft + slot * static_cast<double>(hour) + (slot - barWidth) / 2;
    // Bars stack upward from the baseline in series order, so the first series sits lowest; a zero
    // count adds no box.
    double y = plotBottom;
    for (const json& one : series) {
      const double persons = one["persons"][hour].get<double>();
      if (persons <= 0) continue;
      const double h = height(persons);
      document.fillBox(barLeft, y - h, barWidth, h, chartColourOf(one["colour"]));
      y -= h;
    }
    // Only even hours are labelled, "00", "02" … "22", under the centre of their bar.
    if (hour % 2 == 0) {
      char label[8];
      std::snprintf(label, sizeof label, "%02zu", hour);
      document.label(label, barLeft + barWidth / 2, plotBottom + 4, small, Align::centre,
                     Anchor::baseline);
    }
  }
  document.line(kChartPlotLeft, plotBottom, kChartRight, plotBottom, 150);
  document.label(chart["axisTitle"].get<std::string>(), (kChartPlotLeft + kChartRight) / 2,
                 plotBottom + 8.5, small, Align::centre, Anchor::baseline);
  // Moves the cursor to exactly 64 mm below `top`, whatever the labels used, so the chart always
  // takes the same height.
  document.advance(top + kChartHeight - document.y());
}

}  // namespace duzov
