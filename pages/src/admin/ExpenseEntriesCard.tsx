import { paidFromDrawer } from "../figures/drawer";
import { formatMoney, type DocumentFormat } from "../reports";
import type { Expense } from "../store/types";
import { EntriesCard, type EntryColumn } from "./EntriesCard";
import { FooterLabel } from "./FooterLabel";
import { SmallExportButtons } from "./SmallExportButtons";
import type { RunningExport } from "./useReportExports";

const LINE_PX = 52;

const columns = (sym: string): EntryColumn<Expense>[] => [
  {
    title: "Description",
    cell: (e) => (
      <>
        <span class="expense-description">{e.description}</span>
        {e.notes && <span class="expense-notes">{e.notes}</span>}
      </>
    ),
  },
  {
    title: "Category",
    class: "wide-only",
    cell: (e) => (e.category ? <span class="category-chip">{e.category}</span> : "—"),
  },
  { title: "Date", class: "wide-only", cell: (e) => e.date },
  { title: "From the drawer", class: "wide-only", cell: (e) => (paidFromDrawer(e) ? "Yes" : "No") },
  {
    title: "Amount",
    class: "num",
    cellClass: "num amount-expense",
    cell: (e) => formatMoney(e.amount, sym),
  },
];

interface Props {
  expenses: readonly Expense[];
  totalExpenses: number;
  currencySymbol: string;
  job: RunningExport | undefined;
  onExport: (format: DocumentFormat) => void;
  onDelete: (id: string) => void;
}

/** "💸 Expense Entries (n)", with its PDF and Excel exports and a delete button per entry. */
export function ExpenseEntriesCard(props: Props) {
  const { expenses, currencySymbol: sym } = props;
  return (
    <EntriesCard
      titleId="report-expenses-title"
      title={`💸 Expense Entries (${expenses.length})`}
      actions={
        <SmallExportButtons
          what="expenses"
          hasEntries={expenses.length > 0}
          job={props.job}
          onExport={props.onExport}
        />
      }
      empty={{ icon: "💸", title: "No expenses", hint: "No expense entries for this period." }}
      label="Expense Entries"
      class="report-expenses"
      lines={expenses.length}
      lineHeight={LINE_PX}
      maxHeight={420}
      columns={columns(sym)}
      entry={(index) => expenses[index]}
      id={(e) => e.id}
      deleteLabel={(e) => `Delete the expense ${e.description} on ${e.date}`}
      onDelete={props.onDelete}
      foot={
        <>
          <FooterLabel text="Total" wide={4} narrow={1} />
          <td class="num">{formatMoney(props.totalExpenses, sym)}</td>
        </>
      }
    />
  );
}
