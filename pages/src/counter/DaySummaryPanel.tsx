import { RefreshCw, TrendingUp } from "lucide-preact";
import { useRef, useState } from "preact/hooks";
import { localDateString } from "../store/calendar";
import { counterMode } from "../store/countingModes";
import type { MemberMode } from "../store/types";
import { updateDay, type DayCache } from "./dayCache";
import { CloseDayControl } from "./CloseDayControl";
import { DayExportRow } from "./DayExportRow";
import { dayFigures, type DayFigures } from "../figures";
import { dayTiles, moneyChips } from "./daySummary";
import { useFollowChanges } from "./followChanges";
import { exportTodaysReport } from "./todayReport";
import { useExportMark } from "./useExportMark";
import "./day-summary.css";

interface Shown {
  symbol: string;
  mode: MemberMode;
  figures: DayFigures;
}

/** The kinds of record the summary shows. */
const SHOWN_KINDS = new Set([
  "settings",
  "transaction",
  "ticket_void",
  "reprint",
  "commission",
  "expense",
]);

const nothingYet: Shown = {
  symbol: "₹",
  mode: "members",
  figures: dayFigures({ transactions: [], voids: [], reprints: [], commissions: [], expenses: [] }),
};

/** "Today's Summary": tickets, persons, revenue, what went out, the net, and today's report. */
export function DaySummaryPanel() {
  const [shown, setShown] = useState<Shown>(nothingYet);
  const [exporting, runExport] = useExportMark();

  const held = useRef<DayCache | null>(null);

  const refresh = useFollowChanges(
    async (changes) => (held.current = await updateDay(held.current, changes)),
    (records) =>
      setShown({
        symbol: records.settings.currency_symbol,
        mode: counterMode(records.settings),
        figures: dayFigures(records),
      }),
    (kind) => SHOWN_KINDS.has(kind) || held.current?.day !== localDateString(),
  );

  const { symbol, mode, figures } = shown;
  return (
    <section class="day-summary" aria-labelledby="day-summary-title">
      <div class="day-summary-header">
        <span class="day-summary-icon" aria-hidden="true">
          <TrendingUp size={20} />
        </span>
        <h2 id="day-summary-title">Today's Summary</h2>
        <button
          type="button"
          class="icon-button"
          title="Refresh"
          aria-label="Refresh today's summary"
          onClick={refresh}
        >
          <RefreshCw size={16} aria-hidden="true" />
        </button>
      </div>

      <dl class="day-tiles">
        {dayTiles(figures, mode, symbol).map((tile) => (
          <div key={tile.label} class="day-tile" style={{ animationDelay: `${tile.delayMs}ms` }}>
            <dt>{tile.label}</dt>
            <dd>{tile.value}</dd>
          </div>
        ))}
      </dl>

      <dl class="day-chips">
        {moneyChips(figures, symbol).map((chip) => (
          <div key={chip.caption} class={`day-chip day-chip-${chip.tone}`}>
            <dt>{chip.caption}</dt>
            <dd>{chip.figure}</dd>
          </div>
        ))}
      </dl>

      <DayExportRow
        hasTickets={figures.summary.total_transactions > 0}
        exporting={exporting}
        onExport={(format) => void runExport(format, () => exportTodaysReport(format))}
      />
      <CloseDayControl symbol={symbol} />
    </section>
  );
}
