import { Lock, LockOpen } from "lucide-preact";
import { useState } from "preact/hooks";
import { reopenDay } from "../store";
import type { DayClose, DayReopen } from "../store/types";
import { formatDateTime, formatMoney, formatSignedMoney } from "../reports";
import { dayLabel } from "../reports/salesReport";
import { errorText } from "../frame/errorText";

/** Which closes still hold their day shut: the newest close of a day that no reopen lifts. */
export function holdingCloses(closes: readonly DayClose[], reopens: readonly DayReopen[]) {
  const lifted = new Set(reopens.map((r) => r.close_id));
  const newest = new Map<string, DayClose>();
  for (const close of closes) {
    const seen = newest.get(close.day);
    if (!seen || close.created_at > seen.created_at) newest.set(close.day, close);
  }
  return new Set([...newest.values()].filter((c) => !lifted.has(c.id)).map((c) => c.id));
}

/** "Day closes": each close of the period with its difference; a day held shut can be reopened. */
export function DayClosesCard(props: {
  closes: DayClose[];
  reopens: DayReopen[];
  currencySymbol: string;
}) {
  const [busy, setBusy] = useState(false);
  const [refusal, setRefusal] = useState<string | null>(null);
  const sym = props.currencySymbol;
  const holding = holdingCloses(props.closes, props.reopens);
  const reopenOf = new Map(props.reopens.map((r) => [r.close_id, r]));

  const reopen = async (close: DayClose) => {
    setBusy(true);
    setRefusal(null);
    try {
      await reopenDay(close.id);
    } catch (error) {
      console.warn("[admin] the day was not reopened", error);
      setRefusal(`The day ${dayLabel(close.day)} was not reopened: ${errorText(error)}`);
    } finally {
      setBusy(false);
    }
  };

  return (
    <section class="admin-card" aria-labelledby="day-closes-title">
      <h2 id="day-closes-title" class="admin-section-title">
        <Lock size={18} aria-hidden="true" /> Day closes
      </h2>
      {props.closes.length === 0 ? (
        <p class="report-muted">No day of this period was closed.</p>
      ) : (
        <table class="report-table" aria-label="Day closes">
          <thead>
            <tr>
              <th>Day</th>
              <th>Closed</th>
              <th>Expected</th>
              <th>Counted</th>
              <th>Difference</th>
              <th>Float left</th>
              <th>Sales</th>
            </tr>
          </thead>
          <tbody>
            {props.closes.map((close) => {
              const reopened = reopenOf.get(close.id);
              return (
                <tr key={close.id}>
                  <td>{dayLabel(close.day)}</td>
                  <td>{formatDateTime(close.created_at)}</td>
                  <td>{formatMoney(close.expected, sym)}</td>
                  <td>{formatMoney(close.counted, sym)}</td>
                  <td class={close.difference < 0 ? "report-negative" : undefined}>
                    {formatSignedMoney(close.difference, sym)}
                  </td>
                  <td>{formatMoney(close.float_left, sym)}</td>
                  <td>
                    {reopened ? (
                      `Reopened ${formatDateTime(reopened.created_at)}`
                    ) : holding.has(close.id) ? (
                      <button
                        type="button"
                        class="btn btn-outline btn-small"
                        disabled={busy}
                        aria-label={`Reopen day ${dayLabel(close.day)}`}
                        onClick={() => void reopen(close)}
                      >
                        <LockOpen size={14} aria-hidden="true" />
                        Reopen day
                      </button>
                    ) : (
                      "Closed again later"
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      {refusal && (
        <p class="admin-form-error" role="alert">
          {refusal}
        </p>
      )}
    </section>
  );
}
