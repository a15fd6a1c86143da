import { periodLabel, REPORT_PERIODS, type ReportPeriod } from "../reports";
import type { PeriodChoice } from "./periodRecords";

interface Props {
  choice: PeriodChoice;
  onPeriod: (period: ReportPeriod) => void;
  onDates: (dates: { from?: string; to?: string }) => void;
}

/** The five period pills and, for "Custom", the From and To dates. */
export function PeriodCard({ choice, onPeriod, onDates }: Props) {
  return (
    <section class="admin-card report-period" aria-labelledby="report-period-title">
      <h2 id="report-period-title" class="admin-section-title">
        Period
      </h2>
      <div class="report-pills" role="group" aria-label="Report period">
        {REPORT_PERIODS.map((period) => {
          const active = period === choice.period;
          return (
            <button
              key={period}
              type="button"
              class={active ? "filter-pill active" : "filter-pill"}
              aria-pressed={active}
              onClick={() => onPeriod(period)}
            >
              {periodLabel(period)}
            </button>
          );
        })}
      </div>
      {choice.period === "custom" && (
        <div class="report-dates">
          <label class="admin-field">
            <span>From</span>
            <input
              type="date"
              value={choice.from}
              onInput={(e) => onDates({ from: e.currentTarget.value })}
            />
          </label>
          <label class="admin-field">
            <span>To</span>
            <input
              type="date"
              value={choice.to}
              onInput={(e) => onDates({ to: e.currentTarget.value })}
            />
          </label>
        </div>
      )}
    </section>
  );
}
