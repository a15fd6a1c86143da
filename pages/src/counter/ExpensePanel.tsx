import { useId, useRef, useState } from "preact/hooks";
import { exportExpensesReportPdf, exportExpensesReportXlsx, periodLabel } from "../reports";
import { sumAmounts } from "../reports/ledger";
import { addExpense, deleteExpense, localDateString } from "../store";
import type { Expense } from "../store/types";
import { EntryEmptyState } from "./EntryEmptyState";
import { emptyExpenseFields, expenseInput } from "./entryFields";
import { EntryPanelHeader } from "./EntryPanelHeader";
import { storeProblem } from "./entryProblem";
import { EntryTotals } from "./EntryTotals";
import { ExpenseForm } from "./ExpenseForm";
import { ExpenseList } from "./ExpenseList";
import { useFollowChanges } from "./followChanges";
import { readTodaysExpenses } from "./todayRecords";
import { useCurrency } from "./useCurrency";
import { useExportMark, type ExportFormat } from "./useExportMark";
import "./entry-panel.css";

/** The day's expenses, with description and optional category. */
export function ExpensePanel() {
  const [expanded, setExpanded] = useState(false);
  const [entries, setEntries] = useState<Expense[]>([]);
  const [fields, setFields] = useState(emptyExpenseFields);
  const [problem, setProblem] = useState<string | null>(null);
  const [exporting, runExport] = useExportMark();
  const currency = useCurrency();
  const bodyId = useId();
  // Set at once: a double press must not add the entry twice.
  const adding = useRef(false);

  const [shownDay, setShownDay] = useState(() => localDateString());
  const refresh = useFollowChanges(
    () => readTodaysExpenses(),
    (list) => {
      setEntries(list);
      setShownDay(localDateString());
    },
    // Tickets do not change this list; a new day does, with whatever change comes first.
    (kind) => kind === "expense" || shownDay !== localDateString(),
  );
  const total = sumAmounts(entries);

  const add = async () => {
    const input = expenseInput(fields, currency.code, localDateString());
    if (input === null || adding.current) return;
    adding.current = true;
    try {
      await addExpense(input);
      setFields(emptyExpenseFields);
      setProblem(null);
    } catch (error) {
      console.error("[counter] expense not saved", error);
      setProblem(storeProblem("The expense was not saved", error));
    } finally {
      adding.current = false;
    }
    refresh();
  };

  const remove = async (entry: Expense) => {
    try {
      await deleteExpense(entry.id);
      setProblem(null);
    } catch (error) {
      console.error("[counter] expense not deleted", error);
      setProblem(storeProblem("The expense was not deleted", error));
    }
    refresh();
  };

  const exportList = (format: ExportFormat) =>
    runExport(format, () =>
      (format === "pdf" ? exportExpensesReportPdf : exportExpensesReportXlsx)(
        entries,
        periodLabel("today"),
        currency.symbol,
      ),
    );

  return (
    <section class="entry-panel expense-panel" aria-label="Expenses">
      <EntryPanelHeader
        icon="💸"
        title="Expenses"
        section="expenses"
        expanded={expanded}
        total={total}
        entries={entries.length}
        symbol={currency.symbol}
        bodyId={bodyId}
        onToggle={() => setExpanded((open) => !open)}
      />
      {expanded && (
        <div class="entry-panel-body" id={bodyId}>
          <ExpenseForm
            fields={fields}
            symbol={currency.symbol}
            onChange={setFields}
            onAdd={() => void add()}
          />
          {problem && (
            <p class="entry-problem" role="alert">
              {problem}
            </p>
          )}
          {entries.length > 0 ? (
            <>
              <ExpenseList
                entries={entries}
                symbol={currency.symbol}
                onDelete={(entry) => void remove(entry)}
              />
              <EntryTotals
                total={total}
                symbol={currency.symbol}
                exporting={exporting}
                onExport={(format) => void exportList(format)}
              />
            </>
          ) : (
            <EntryEmptyState
              icon="💸"
              title="No expenses today"
              hint="Add an expense entry using the form above."
            />
          )}
        </div>
      )}
    </section>
  );
}
