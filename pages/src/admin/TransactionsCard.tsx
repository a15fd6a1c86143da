import { useCallback } from "preact/hooks";
import { formatDateTime, formatMoney } from "../reports";
import type { Transaction } from "../store/types";
import { ClearAllControl } from "./ClearAllControl";
import { EntriesCard, type EntryColumn } from "./EntriesCard";
import { FooterLabel } from "./FooterLabel";
import type { PeriodRecords } from "./periodRecords";
import { paymentTotals } from "./reportView";
import { useTicketList } from "./useTicketList";
import type { WindowRange } from "./windowRange";

export const TICKET_LINE_PX = 44;
const TABLE_MAX_PX = 480;

const columns = (sym: string): EntryColumn<Transaction>[] => [
  { title: "Ticket No.", cellClass: "ticket-number", cell: (t) => t.ticket_number },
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
  { title: "Amount", class: "num", cell: (t) => formatMoney(t.total_amount, sym) },
];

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
    <EntriesCard
      titleId="report-transactions-title"
      title={`All Transactions (${count})`}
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
      columns={columns(sym)}
      entry={(index) => list.tickets[index]}
      id={(t) => t.id}
      deleteLabel={(t) => `Delete ticket ${t.ticket_number}`}
      onDelete={props.onDelete}
      foot={
        <>
          <FooterLabel text="Totals" wide={2} narrow={1} />
          <td>{summary.total_members}</td>
          <td class="wide-only">{paymentTotals(summary)}</td>
          <td class="num">{formatMoney(summary.total_revenue, sym)}</td>
        </>
      }
    />
  );
}
