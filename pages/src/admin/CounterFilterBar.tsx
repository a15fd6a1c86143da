import { ALL_COUNTERS, counterLabel, type CounterFilter } from "../reports/counterFilter";

interface Props {
  /** The counters whose tickets the period holds, in order; the bar shows for two or more. */
  counters: readonly CounterFilter[];
  chosen: CounterFilter;
  onChoose: (counter: CounterFilter) => void;
}

/** "All counters" and each counter of the period: whose tickets the tab and its documents show. */
export function CounterFilterBar({ counters, chosen, onChoose }: Props) {
  if (counters.length < 2) return null;
  return (
    <section class="admin-card report-counters" aria-labelledby="report-counters-title">
      <h2 id="report-counters-title" class="admin-section-title">
        Counter
      </h2>
      <div class="report-pills" role="group" aria-label="Counter">
        {[ALL_COUNTERS, ...counters].map((counter) => {
          const active = counter === chosen;
          return (
            <button
              key={counter}
              type="button"
              class={active ? "filter-pill active" : "filter-pill"}
              aria-pressed={active}
              onClick={() => onChoose(counter)}
            >
              {counterLabel(counter)}
            </button>
          );
        })}
      </div>
      {chosen !== ALL_COUNTERS && (
        <p class="report-muted">
          Commissions and expenses name no counter: they stay the venue&apos;s.
        </p>
      )}
    </section>
  );
}
