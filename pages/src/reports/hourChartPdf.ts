// The visitors-per-hour chart of the sales PDF, drawn as jsPDF rectangles and lines: the
// busiest hour in words, a legend, and one stacked bar per hour of the day.

import type { jsPDF } from "jspdf";
import { seriesRgb } from "./hourColours";
import { GRID_LINES, scaleTop } from "./hourScale";
import { pdfSafeText } from "./text";
import { busiestHourText, HOURS_OF_DAY, type VisitorsPerHour } from "./visitorsPerHour";

/** The height the chart takes on the page, in mm, from the top it is drawn at. */
export const HOUR_CHART_HEIGHT = 64;
/** The lowest the chart's heading may start on a page: heading and chart end above the foot. */
export const LAST_CHART_TOP = 200;

const LEFT = 14;
const RIGHT = 196;
const PLOT_LEFT = LEFT + 10;
const PLOT_TOP = 12;
const PLOT_HEIGHT = 40;

export function drawHourChartPdf(doc: jsPDF, top: number, visitors: VisitorsPerHour): void {
  doc.setFont("helvetica", "bold");
  doc.setFontSize(9.5);
  doc.setTextColor(60);
  doc.text(pdfSafeText(busiestHourText(visitors)), LEFT + 4, top + 2);

  // The legend, right-aligned on the busiest hour's line.
  doc.setFont("helvetica", "normal");
  doc.setFontSize(8);
  let x = RIGHT;
  for (let i = visitors.series.length - 1; i >= 0; i--) {
    const label = pdfSafeText(visitors.series[i]!.label);
    x -= doc.getTextWidth(label);
    doc.text(label, x, top + 2);
    x -= 4;
    doc.setFillColor(...seriesRgb(i));
    doc.rect(x, top - 0.3, 2.6, 2.6, "F");
    x -= 5;
  }

  const plotTop = top + PLOT_TOP;
  const plotBottom = plotTop + PLOT_HEIGHT;
  const highest = scaleTop(Math.max(0, ...visitors.totals));
  const height = (persons: number) => (persons / highest) * PLOT_HEIGHT;
  doc.setFontSize(7);
  doc.setTextColor(110);
  doc.setDrawColor(220);
  doc.setLineWidth(0.2);
  for (let g = 0; g <= GRID_LINES; g++) {
    const persons = (highest / GRID_LINES) * g;
    const y = plotBottom - height(persons);
    doc.line(PLOT_LEFT, y, RIGHT, y);
    doc.text(String(persons), PLOT_LEFT - 2, y, { align: "right", baseline: "middle" });
  }

  const slot = (RIGHT - PLOT_LEFT) / HOURS_OF_DAY;
  const barWidth = slot * 0.7;
  for (let hour = 0; hour < HOURS_OF_DAY; hour++) {
    const barLeft = PLOT_LEFT + slot * hour + (slot - barWidth) / 2;
    let y = plotBottom;
    visitors.series.forEach((series, i) => {
      const persons = series.persons[hour] ?? 0;
      if (persons <= 0) return;
      const h = height(persons);
      doc.setFillColor(...seriesRgb(i));
      doc.rect(barLeft, y - h, barWidth, h, "F");
      y -= h;
    });
    if (hour % 2 === 0) {
      doc.text(String(hour).padStart(2, "0"), barLeft + barWidth / 2, plotBottom + 4, {
        align: "center",
      });
    }
  }
  doc.setDrawColor(150);
  doc.line(PLOT_LEFT, plotBottom, RIGHT, plotBottom);
  doc.text("Hour of the day", (PLOT_LEFT + RIGHT) / 2, plotBottom + 8.5, { align: "center" });
}
