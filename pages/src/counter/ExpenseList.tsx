import { Trash2 } from "lucide-preact";
import { formatMoney } from "../reports/text";
import type { Expense } from "../store/types";

interface Props {
  entries: readonly Expense[];
  symbol: string;
  onDelete: (entry: Expense) => void;
}

/** Today's expenses, newest first, each deleted at once by its button. */
export function ExpenseList({ entries, symbol, onDelete }: Props) {
  return (
    <section class="entry-list-section" aria-label="Today's expense entries">
      <p class="entry-list-caption">Today's Entries</p>
      <ul class="entry-list">
        {entries.map((e) => (
          <li key={e.id} class="entry-row">
            <div class="entry-row-text">
              <span class="entry-row-title">
                {e.description}
                {e.category && <span class="entry-chip">{e.category}</span>}
              </span>
              {e.notes && <span class="entry-row-notes">{e.notes}</span>}
            </div>
            <span class="entry-row-amount">{formatMoney(e.amount, symbol)}</span>
            <button
              type="button"
              class="entry-delete"
              aria-label={`Delete expense: ${e.description}`}
              onClick={() => onDelete(e)}
            >
              <Trash2 size={15} aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
