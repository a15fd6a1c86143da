import { useEffect, useRef, useState } from "preact/hooks";
import "./visitors-card.css";
import { busiestHourText, type VisitorsPerHour } from "../reports";
import { seriesCss } from "../reports/hourColours";
import type { HourChart } from "./hourChart";
import type { VisitorsState } from "./usePeriodTally";

/** Whether this page can draw on a canvas, which the chart needs (a test's page may not). */
function canDraw(): boolean {
  return document.createElement("canvas").getContext("2d") !== null;
}

/** Draws the chart into its box once the charting library has loaded, and keeps it the box's width. */
function useHourChart(visitors: VisitorsPerHour | null) {
  const box = useRef<HTMLDivElement>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  useEffect(() => {
    const into = box.current;
    if (!visitors || !into) return;
    if (!canDraw()) {
      setLoadError("This page cannot draw charts; the busiest hour above still holds.");
      return;
    }
    let chart: HourChart | undefined;
    let gone = false;
    const sizes = new ResizeObserver(() => chart?.resize(into.clientWidth));
    import("./hourChart").then(
      ({ drawHourChart }) => {
        if (gone) return;
        chart = drawHourChart(into, visitors);
        sizes.observe(into);
        setLoadError(null);
      },
      (failure: unknown) => {
        console.error("[admin] the chart could not be loaded", failure);
        setLoadError("The chart could not be loaded; the busiest hour above still holds.");
      },
    );
    return () => {
      gone = true;
      sizes.disconnect();
      chart?.destroy();
    };
  }, [visitors]);
  return { box, loadError };
}

/** Persons per hour of the day over the period, by category, with the busiest hour in words. */
export function VisitorsCard({ visitors, error, counting = false }: VisitorsState) {
  const { box, loadError } = useHourChart(visitors);
  return (
    <section
      class="admin-card report-card"
      aria-labelledby="report-visitors-title"
      aria-busy={counting}
    >
      <h2 id="report-visitors-title" class="admin-section-title">
        Visitors per Hour
      </h2>
      {error && (
        <p class="admin-form-error" role="alert">
          {error}
        </p>
      )}
      {!visitors && !error && (
        <p class="report-muted" role="status">
          Counting the visitors…
        </p>
      )}
      {visitors && (
        <>
          <p class="visitors-busiest">{busiestHourText(visitors)}</p>
          <ul class="visitors-legend" aria-label="Categories">
            {visitors.series.map((s, i) => (
              <li key={s.label}>
                <span class="visitors-swatch" style={{ background: seriesCss(i) }} />
                {s.label}
              </li>
            ))}
          </ul>
        </>
      )}
      <div
        ref={box}
        class="visitors-chart"
        role="img"
        aria-label="Persons per hour of the day"
        hidden={!visitors}
      />
      {loadError && <p class="report-muted">{loadError}</p>}
    </section>
  );
}
