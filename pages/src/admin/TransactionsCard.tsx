import { useCallback, useMemo } from "preact/hooks";
import { formatDateTime, formatMoney } from "../reports";
import { voidReasonText } from "../store/voidReasons";
import type { TicketVoid, Transaction } from "../store/types";
import { ClearAllControl } from "./ClearAllControl";
import { EntriesCard, type EntryColumn } from "./EntriesCard";
import { FooterLabel } from "./FooterLabel";
import type { PeriodRecords } from "./periodRecords";
import { paymentTotals } from "./reportView";
import { useTicketList } from "./useTicketList";
import type { WindowRange } from "./windowRange";

export const TICKET_LINE_PX = 44;
const TABLE_MAX_PX = 480;

const columns = (
  sym: string,
  voidOf: (t: Transaction) => TicketVoid | undefined,
  onVoid: (number: string) => void,
): EntryColumn<Transaction>[] => [
  {
    title: "Ticket No.",
    cellClass: "ticket-number",
    cell: (t) => {
      const voided = voidOf(t);
      if (!voided) return t.ticket_number;
      return (
        <>
          <s>{t.ticket_number}</s>
          <span class="void-reason">{`Voided: ${voidReasonText(voided)}`}</span>
        </>
      );
    },
  },
  { title: "Date & Time", class: "wide-only", cell: (t) => formatDateTime(t.transaction_date) },
  { title: "Members", cellClass: "member-count", cell: (t) => t.member_count },
  {
    title: "Payment",
    class: "wide-only",
    cell: (t) => {
      const upi = t.payment_method === "upi";
      return (
        <span class={upi ? "pay-chip pay-chip-upi" : "pay-chip pay-chip-cash"}>
          {upi ? "📱 UPI" : "💵 Cash"}
        </span>
      );
    },
  },
  {
    title: "Amount",
    class: "num",
    cell: (t) =>
      voidOf(t) ? <s>{formatMoney(t.total_amount, sym)}</s> : formatMoney(t.total_amount, sym),
  },
  {
    title: "Void",
    class: "void-cell",
    cell: (t) =>
      voidOf(t) ? null : (
        <button
          type="button"
          class="line-void"
          aria-label={`Void ticket ${t.ticket_number}`}
          onClick={() => onVoid(t.ticket_number)}
        >
          Void
        </button>
      ),
  },
];

interface Props {
  records: PeriodRecords;
  currencySymbol: string;
  clearing: boolean;
  clearBusy: boolean;
  clearError: string | null;
  onClearing: (open: boolean) => void;
  onClearAll: () => void;
  onDelete: (id: string, number: string) => void;
  /** Opens the void dialog of the ticket: the admin voids a ticket of any day. */
  onVoid: (number: string) => void;
}

/** "All Transactions": "Clear All", then the period's tickets, only the lines in view drawn. */
export function TransactionsCard(props: Props) {
  const { records, currencySymbol: sym } = props;
  const { summary } = records;
  const list = useTicketList(records.days, records.counter, records);
  const onRange = useCallback((range: WindowRange) => list.want(range.end), [list.want]);
  const voids = useMemo(() => new Map(records.voids.map((v) => [v.ticket_id, v])), [records.voids]);
  // The list holds every ticket row of the period, the voided ones struck through.
  const count = summary.total_transactions + voids.size;

  return (
    <EntriesCard
      titleId="report-transactions-title"
      title={
        voids.size === 0
          ? `All Transactions (${count})`
          : `All Transactions (${summary.total_transactions}, ${voids.size} voided)`
      }
      actions={
        <ClearAllControl
          storedTickets={records.storedTickets}
          open={props.clearing}
          onOpen={props.onClearing}
          onConfirm={props.onClearAll}
          busy={props.clearBusy}
        />
      }
      notice={
        props.clearError && (
          <p class="admin-form-error" role="alert">
            {props.clearError}
          </p>
        )
      }
      empty={{
        icon: "🎟️",
        title: "No transactions",
        hint: "No ticket sales recorded for this period.",
      }}
      label="All Transactions"
      class="report-tickets"
      lines={count}
      lineHeight={TICKET_LINE_PX}
      maxHeight={TABLE_MAX_PX}
      onRange={onRange}
      columns={columns(sym, (t) => voids.get(t.id), props.onVoid)}
      entry={(index) => list.tickets[index]}
      id={(t) => t.id}
      deleteLabel={(t) => `Delete ticket ${t.ticket_number}`}
      onDelete={(id) =>
        props.onDelete(id, list.tickets.find((t) => t.id === id)?.ticket_number ?? id)
      }
      foot={
        <>
          <FooterLabel text="Totals" wide={2} narrow={1} />
          <td>{summary.total_members}</td>
          <td class="wide-only">{paymentTotals(summary)}</td>
          <td class="num">{formatMoney(summary.total_revenue, sym)}</td>
          <td />
        </>
      }
    />
  );
}
