// The visitors-per-hour chart of a printed page: the busiest hour in words and a legend as
// text, which the browser shapes in any script, then one stacked bar per hour of the day as
// SVG, which prints as sharp as the text at any scale.

import { seriesCss } from "./hourColours";
import { GRID_LINES, scaleTop } from "./hourScale";
import { busiestHourText, HOURS_OF_DAY, type VisitorsPerHour } from "./visitorsPerHour";
import { htmlText } from "./htmlText";

// The plot in millimetres, as wide as the page's text between its margins.
const WIDTH = 182;
const PLOT_LEFT = 10;
const PLOT_TOP = 2;
const PLOT_HEIGHT = 40;
const PLOT_BOTTOM = PLOT_TOP + PLOT_HEIGHT;
const HEIGHT = PLOT_BOTTOM + 10;

const mm = (n: number) => String(Math.round(n * 100) / 100);

function legendHtml(visitors: VisitorsPerHour): string {
  return visitors.series
    .map(
      (s, i) =>
        `<span class="key"><i style="background: ${seriesCss(i)}"></i>${htmlText(s.label)}</span>`,
    )
    .join("");
}

function plotSvg(visitors: VisitorsPerHour): string {
  const top = scaleTop(Math.max(0, ...visitors.totals));
  const height = (persons: number) => (persons / top) * PLOT_HEIGHT;
  const parts: string[] = [];
  for (let g = 0; g <= GRID_LINES; g++) {
    const persons = (top / GRID_LINES) * g;
    const y = mm(PLOT_BOTTOM - height(persons));
    if (g > 0) {
      parts.push(
        `<line x1="${PLOT_LEFT}" y1="${y}" x2="${WIDTH}" y2="${y}" stroke="#dcdcdc" stroke-width="0.2"/>`,
      );
    }
    parts.push(
      `<text x="${PLOT_LEFT - 2}" y="${y}" text-anchor="end" dy="0.35em">${persons}</text>`,
    );
  }
  const slot = (WIDTH - PLOT_LEFT) / HOURS_OF_DAY;
  const barWidth = slot * 0.7;
  for (let hour = 0; hour < HOURS_OF_DAY; hour++) {
    const left = PLOT_LEFT + slot * hour + (slot - barWidth) / 2;
    let foot = PLOT_BOTTOM;
    visitors.series.forEach((series, i) => {
      const persons = series.persons[hour] ?? 0;
      if (persons <= 0) return;
      const h = height(persons);
      parts.push(
        `<rect class="bar" data-hour="${hour}" x="${mm(left)}" y="${mm(foot - h)}" width="${mm(barWidth)}" height="${mm(h)}" fill="${seriesCss(i)}"/>`,
      );
      foot -= h;
    });
    if (hour % 2 === 0) {
      const label = String(hour).padStart(2, "0");
      parts.push(`<text x="${mm(left + barWidth / 2)}" y="${PLOT_BOTTOM + 4}">${label}</text>`);
    }
  }
  parts.push(
    `<line x1="${PLOT_LEFT}" y1="${PLOT_BOTTOM}" x2="${WIDTH}" y2="${PLOT_BOTTOM}" stroke="#969696" stroke-width="0.2"/>`,
    `<text x="${mm((PLOT_LEFT + WIDTH) / 2)}" y="${PLOT_BOTTOM + 8.5}">Hour of the day</text>`,
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${WIDTH} ${HEIGHT}" ` +
    `width="${WIDTH}mm" height="${HEIGHT}mm" role="img" aria-label="Persons per hour of the day">` +
    `<g font-size="2.5" fill="#6e6e6e" text-anchor="middle">${parts.join("")}</g></svg>`
  );
}

/** The chart as a block of the page. */
export function hourChartHtml(visitors: VisitorsPerHour): string {
  return `<figure class="hour-chart">
<figcaption><b>${htmlText(busiestHourText(visitors))}</b><span class="legend">${legendHtml(visitors)}</span></figcaption>
${plotSvg(visitors)}
</figure>`;
}

/** The chart's style on the page. */
export const HOUR_CHART_STYLE = `
.hour-chart { margin: 0; break-inside: avoid; }
.hour-chart figcaption { display: flex; justify-content: space-between; align-items: baseline;
  padding: 0 4mm 0 4mm; margin-bottom: 2mm; }
.hour-chart .legend { font-size: 8pt; }
.hour-chart .key { margin-left: 3mm; }
.hour-chart .key i { display: inline-block; width: 2.6mm; height: 2.6mm; margin-right: 1.2mm;
  vertical-align: -0.3mm; print-color-adjust: exact; -webkit-print-color-adjust: exact; }
.hour-chart svg { display: block; width: 100%; height: auto; }
`;
