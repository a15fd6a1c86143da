// The visitors-per-hour chart drawn with uPlot: loaded only when the Reports tab shows the
// chart, so the counter's start-up never carries the charting library.

import "./chartLocale";
import uPlot from "uplot";
import "uplot/dist/uPlot.min.css";
import { HOURS_OF_DAY, type VisitorsPerHour } from "../reports";
import { seriesCss } from "../reports/hourColours";

const HEIGHT = 220;

export interface HourChart {
  resize(width: number): void;
  destroy(): void;
}

/**
 * Stacked bars, one stack per hour: each series is drawn as the sum of itself and those before
 * it, tallest first, so every later (shorter) bar covers the foot of the one behind it.
 */
export function drawHourChart(into: HTMLElement, visitors: VisitorsPerHour): HourChart {
  const style = getComputedStyle(into);
  const ink = style.getPropertyValue("--color-text-secondary").trim() || "#8890b8";
  const rule = style.getPropertyValue("--color-border").trim() || "#22253a";
  const hours = Array.from({ length: HOURS_OF_DAY }, (_, hour) => hour);
  const stacked = visitors.series.map((_, i) =>
    hours.map((hour) =>
      visitors.series.slice(0, i + 1).reduce((sum, s) => sum + s.persons[hour]!, 0),
    ),
  );
  const order = visitors.series.map((_, i) => i).reverse();
  const bars = uPlot.paths.bars!({ size: [0.7, 48], gap: 1 });
  const options: uPlot.Options = {
    width: Math.max(into.clientWidth, 240),
    height: HEIGHT,
    legend: { show: false },
    cursor: { show: false },
    scales: { x: { time: false, range: [-0.6, HOURS_OF_DAY - 0.4] }, y: { range: yRange } },
    axes: [
      {
        stroke: ink,
        grid: { show: false },
        ticks: { stroke: rule },
        splits: () => hours,
        // Every second hour named, every fourth in a narrow window, so the names never touch.
        values: (u, splits) => {
          const every = u.width < 480 ? 4 : 2;
          return splits.map((h) => (h % every === 0 ? String(h).padStart(2, "0") : ""));
        },
      },
      {
        stroke: ink,
        grid: { stroke: rule, width: 1 },
        ticks: { stroke: rule },
        values: (_, splits) => splits.map((n) => (Number.isInteger(n) ? String(n) : "")),
      },
    ],
    series: [
      {},
      ...order.map((i) => ({
        label: visitors.series[i]!.label,
        fill: seriesCss(i),
        stroke: seriesCss(i),
        width: 0,
        paths: bars,
        points: { show: false },
      })),
    ],
  };
  const chart = new uPlot(options, [hours, ...order.map((i) => stacked[i]!)], into);
  return {
    resize: (width) => chart.setSize({ width: Math.max(width, 240), height: HEIGHT }),
    destroy: () => chart.destroy(),
  };
}

/** From nought to a little above the tallest bar, at least 1 so an empty period still has a scale. */
function yRange(_: uPlot, __: number, max: number): uPlot.Range.MinMax {
  return [0, Math.max(1, Math.ceil(max * 1.1))];
}
