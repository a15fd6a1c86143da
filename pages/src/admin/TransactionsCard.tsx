import { Trash2 } from "lucide-preact";
import { useCallback } from "preact/hooks";
import { formatDateTime, formatMoney } from "../reports";
import { EmptyCard } from "./EmptyCard";
import { FooterLabel } from "./FooterLabel";
import { ClearAllControl } from "./ClearAllControl";
import type { PeriodRecords } from "./periodRecords";
import { paymentTotals } from "./reportView";
import { useTicketList } from "./useTicketList";
import { WindowedTable } from "./WindowedTable";
import type { WindowRange } from "./windowRange";

export const TICKET_LINE_PX = 44;
const TABLE_MAX_PX = 480;

interface Props {
  records: PeriodRecords;
  currencySymbol: string;
  clearing: boolean;
  clearBusy: boolean;
  clearError: string | null;
  onClearing: (open: boolean) => void;
  onClearAll: () => void;
  onDelete: (id: string) => void;
}

/** "All Transactions": "Clear All", then the period's tickets, only the lines in view drawn. */
export function TransactionsCard(props: Props) {
  const { records, currencySymbol: sym } = props;
  const { summary } = records;
  const list = useTicketList(records.days, records);
  const onRange = useCallback((range: WindowRange) => list.want(range.end), [list.want]);
  const count = summary.total_transactions;

  return (
    <section class="admin-card report-card" aria-labelledby="report-transactions-title">
      <div class="report-card-head">
        <h2 id="report-transactions-title" class="admin-section-title">
          {`All Transactions (${count})`}
        </h2>
        <ClearAllControl
          storedTickets={records.storedTickets}
          open={props.clearing}
          onOpen={props.onClearing}
          onConfirm={props.onClearAll}
          busy={props.clearBusy}
        />
      </div>
      {props.clearError && (
        <p class="admin-form-error" role="alert">
          {props.clearError}
        </p>
      )}
      {count === 0 ? (
        <EmptyCard
          icon="🎟️"
          title="No transactions"
          hint="No ticket sales recorded for this period."
        />
      ) : (
        <WindowedTable
          label="All Transactions"
          class="report-tickets"
          lines={count}
          lineHeight={TICKET_LINE_PX}
          maxHeight={TABLE_MAX_PX}
          columns={6}
          onRange={onRange}
          head={
            <tr>
              <th scope="col">Ticket No.</th>
              <th scope="col" class="wide-only">
                Date &amp; Time
              </th>
              <th scope="col">Members</th>
              <th scope="col" class="wide-only">
                Payment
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
            const t = list.tickets[index];
            if (!t) {
              return (
                <tr key={`waiting-${index}`} class="report-line-waiting">
                  <td colSpan={6}>…</td>
                </tr>
              );
            }
            const upi = t.payment_method === "upi";
            return (
              <tr key={t.id}>
                <td class="ticket-number">{t.ticket_number}</td>
                <td class="wide-only">{formatDateTime(t.transaction_date)}</td>
                <td class="member-count">{t.member_count}</td>
                <td class="wide-only">
                  <span class={upi ? "pay-chip pay-chip-upi" : "pay-chip pay-chip-cash"}>
                    {upi ? "📱 UPI" : "💵 Cash"}
                  </span>
                </td>
                <td class="num">{formatMoney(t.total_amount, sym)}</td>
                <td class="delete-cell">
                  <button
                    type="button"
                    class="line-delete"
                    aria-label={`Delete ticket ${t.ticket_number}`}
                    onClick={() => props.onDelete(t.id)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                </td>
              </tr>
            );
          }}
          foot={
            <tr>
              <FooterLabel text="Totals" wide={2} narrow={1} />
              <td>{summary.total_members}</td>
              <td class="wide-only">{paymentTotals(summary)}</td>
              <td class="num">{formatMoney(summary.total_revenue, sym)}</td>
              <td />
            </tr>
          }
        />
      )}
    </section>
  );
}
