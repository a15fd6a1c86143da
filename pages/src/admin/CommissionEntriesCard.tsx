import { Trash2 } from "lucide-preact";
import { formatMoney } from "../reports";
import type { Commission } from "../store/types";
import { EmptyCard } from "./EmptyCard";
import { FooterLabel } from "./FooterLabel";
import { WindowedTable } from "./WindowedTable";

const LINE_PX = 44;

interface Props {
  commissions: readonly Commission[];
  totalCommissions: number;
  currencySymbol: string;
  onDelete: (id: string) => void;
}

/** "🤝 All Commission Entries (n)": each entry with its delete button. */
export function CommissionEntriesCard({
  commissions,
  totalCommissions,
  currencySymbol: sym,
  onDelete,
}: Props) {
  return (
    <section class="admin-card report-card" aria-labelledby="report-commissions-title">
      <h2 id="report-commissions-title" class="admin-section-title">
        {`🤝 All Commission Entries (${commissions.length})`}
      </h2>
      {commissions.length === 0 ? (
        <EmptyCard icon="🤝" title="No entries" hint="No commission entries for this period." />
      ) : (
        <WindowedTable
          label="All Commission Entries"
          lines={commissions.length}
          lineHeight={LINE_PX}
          maxHeight={400}
          columns={6}
          head={
            <tr>
              <th scope="col">Person</th>
              <th scope="col" class="wide-only">
                Phone
              </th>
              <th scope="col">Date</th>
              <th scope="col" class="wide-only">
                Notes
              </th>
              <th scope="col" class="num">
                Amount
              </th>
              <th scope="col">
                <span class="sr-only">Delete</span>
              </th>
            </tr>
          }
          line={(index) => {
            const c = commissions[index]!;
            return (
              <tr key={c.id}>
                <td>{c.person_name}</td>
                <td class="wide-only mono">{c.phone}</td>
                <td>{c.date}</td>
                <td class="wide-only">{c.notes || "—"}</td>
                <td class="num amount-commission">{formatMoney(c.amount, sym)}</td>
                <td class="delete-cell">
                  <button
                    type="button"
                    class="line-delete"
                    aria-label={`Delete the commission of ${c.person_name} on ${c.date}`}
                    onClick={() => onDelete(c.id)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                </td>
              </tr>
            );
          }}
          foot={
            <tr>
              <FooterLabel text="Total" wide={4} narrow={2} />
              <td class="num">{formatMoney(totalCommissions, sym)}</td>
              <td />
            </tr>
          }
        />
      )}
    </section>
  );
}
