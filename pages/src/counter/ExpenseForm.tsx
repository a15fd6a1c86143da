import { Plus } from "lucide-preact";
import { DrawerCheck } from "./DrawerCheck";
import { isExpenseComplete, isWrongAmount, type ExpenseFields } from "./entryFields";

interface Props {
  fields: ExpenseFields;
  symbol: string;
  onChange: (fields: ExpenseFields) => void;
  onAdd: () => void;
}

export const AMOUNT_ERROR_ID = "expense-amount-error";

/** Description, category, amount and notes of one expense; only the Add button adds it. */
export function ExpenseForm({ fields, symbol, onChange, onAdd }: Props) {
  const set = (change: Partial<ExpenseFields>) => onChange({ ...fields, ...change });
  const wrongAmount = isWrongAmount(fields.amount);
  return (
    <div class="entry-form">
      <input
        class="entry-field"
        type="text"
        required
        placeholder="Description *"
        aria-label="Expense description (required)"
        value={fields.description}
        onInput={(e) => set({ description: e.currentTarget.value })}
      />
      <div class="entry-form-row">
        <input
          class="entry-field"
          type="text"
          placeholder="Category (optional)"
          aria-label="Expense category (optional)"
          value={fields.category}
          onInput={(e) => set({ category: e.currentTarget.value })}
        />
        <input
          class="entry-field entry-amount entry-amount-narrow"
          type="text"
          inputMode="decimal"
          autocomplete="off"
          placeholder={`Amount (${symbol}) *`}
          aria-label="Expense amount"
          aria-invalid={wrongAmount}
          aria-describedby={wrongAmount ? AMOUNT_ERROR_ID : undefined}
          value={fields.amount}
          onInput={(e) => set({ amount: e.currentTarget.value })}
        />
      </div>
      {wrongAmount && (
        <p id={AMOUNT_ERROR_ID} class="entry-field-error" role="alert">
          Enter an amount greater than 0
        </p>
      )}
      <div class="entry-form-row">
        <input
          class="entry-field"
          type="text"
          placeholder="Notes (optional)"
          aria-label="Expense notes"
          value={fields.notes}
          onInput={(e) => set({ notes: e.currentTarget.value })}
        />
        <button
          type="button"
          class="btn entry-add"
          aria-label="Add expense entry"
          disabled={!isExpenseComplete(fields)}
          onClick={onAdd}
        >
          <Plus size={16} aria-hidden="true" />
          Add
        </button>
      </div>
      <DrawerCheck
        label="Expense paid from the drawer"
        checked={fields.fromDrawer}
        onChange={(fromDrawer) => set({ fromDrawer })}
      />
    </div>
  );
}
