import { Trash2 } from "lucide-preact";
import { formatMoney, type DocumentFormat } from "../reports";
import type { Expense } from "../store/types";
import { EmptyCard } from "./EmptyCard";
import { FooterLabel } from "./FooterLabel";
import { SmallExportButtons } from "./SmallExportButtons";
import type { RunningExport } from "./useReportExports";
import { WindowedTable } from "./WindowedTable";

const LINE_PX = 52;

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
    <section class="admin-card report-card" aria-labelledby="report-expenses-title">
      <div class="report-card-head">
        <h2 id="report-expenses-title" class="admin-section-title">
          {`💸 Expense Entries (${expenses.length})`}
        </h2>
        <SmallExportButtons
          what="expenses"
          hasEntries={expenses.length > 0}
          job={props.job}
          onExport={props.onExport}
        />
      </div>
      {expenses.length === 0 ? (
        <EmptyCard icon="💸" title="No expenses" hint="No expense entries for this period." />
      ) : (
        <WindowedTable
          label="Expense Entries"
          class="report-expenses"
          lines={expenses.length}
          lineHeight={LINE_PX}
          maxHeight={420}
          columns={5}
          head={
            <tr>
              <th scope="col">Description</th>
              <th scope="col" class="wide-only">
                Category
              </th>
              <th scope="col" class="wide-only">
                Date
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
            const e = expenses[index]!;
            return (
              <tr key={e.id}>
                <td>
                  <span class="expense-description">{e.description}</span>
                  {e.notes && <span class="expense-notes">{e.notes}</span>}
                </td>
                <td class="wide-only">
                  {e.category ? <span class="category-chip">{e.category}</span> : "—"}
                </td>
                <td class="wide-only">{e.date}</td>
                <td class="num amount-expense">{formatMoney(e.amount, sym)}</td>
                <td class="delete-cell">
                  <button
                    type="button"
                    class="line-delete"
                    aria-label={`Delete the expense ${e.description} on ${e.date}`}
                    onClick={() => props.onDelete(e.id)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                </td>
              </tr>
            );
          }}
          foot={
            <tr>
              <FooterLabel text="Total" wide={3} narrow={1} />
              <td class="num">{formatMoney(props.totalExpenses, sym)}</td>
              <td />
            </tr>
          }
        />
      )}
    </section>
  );
}
