import { exportExpensesReportPdf, exportExpensesReportXlsx } from "../reports";
import { addExpense, deleteExpense } from "../store";
import type { Expense, ExpenseInput } from "../store/types";
import { emptyExpenseFields, expenseInput, type ExpenseFields } from "./entryFields";
import { EntryPanel } from "./EntryPanel";
import { ExpenseForm } from "./ExpenseForm";
import { ExpenseList } from "./ExpenseList";
import { readTodaysExpenses } from "./todayRecords";
import { useEntryPanel, type EntryKind } from "./useEntryPanel";

const EXPENSES: EntryKind<Expense, ExpenseFields, ExpenseInput> = {
  kind: "expense",
  emptyFields: emptyExpenseFields,
  readToday: () => readTodaysExpenses(),
  input: expenseInput,
  add: (input) => addExpense(input),
  delete: deleteExpense,
  exportPdf: exportExpensesReportPdf,
  exportXlsx: exportExpensesReportXlsx,
};

/** The day's expenses, with description and optional category. */
export function ExpensePanel() {
  const panel = useEntryPanel(EXPENSES);
  const symbol = panel.currency.symbol;
  return (
    <EntryPanel
      panel={panel}
      class="expense-panel"
      icon="💸"
      title="Expenses"
      section="expenses"
      emptyTitle="No expenses today"
      emptyHint="Add an expense entry using the form above."
      form={
        <ExpenseForm
          fields={panel.fields}
          symbol={symbol}
          onChange={panel.setFields}
          onAdd={panel.add}
        />
      }
      list={<ExpenseList entries={panel.entries} symbol={symbol} onDelete={panel.remove} />}
    />
  );
}
