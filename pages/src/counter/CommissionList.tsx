import { Trash2 } from "lucide-preact";
import { formatMoney } from "../reports/text";
import type { Commission } from "../store/types";

interface Props {
  entries: readonly Commission[];
  symbol: string;
  onDelete: (entry: Commission) => void;
}

/** Today's commissions, newest first, each deleted at once by its button. */
export function CommissionList({ entries, symbol, onDelete }: Props) {
  return (
    <section class="entry-list-section" aria-label="Today's commission entries">
      <p class="entry-list-caption">Today's Entries</p>
      <ul class="entry-list">
        {entries.map((c) => (
          <li key={c.id} class="entry-row">
            <div class="entry-row-text">
              <span class="entry-row-title">{c.person_name}</span>
              <span class="entry-row-detail">{c.phone}</span>
              {c.notes && <span class="entry-row-notes">{c.notes}</span>}
            </div>
            <span class="entry-row-amount">{formatMoney(c.amount, symbol)}</span>
            <button
              type="button"
              class="entry-delete"
              aria-label={`Delete commission for ${c.person_name}`}
              onClick={() => onDelete(c)}
            >
              <Trash2 size={15} aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
