import { DrawerCheck } from "./DrawerCheck";
import { Plus } from "lucide-preact";
import {
  isCommissionComplete,
  isPartialPhone,
  phoneDigits,
  type CommissionFields,
} from "./entryFields";
import { fieldsOf, type NameSuggestion } from "./nameSuggestions";
import { NameSuggestionBox } from "./NameSuggestionBox";

interface Props {
  fields: CommissionFields;
  suggestions: readonly NameSuggestion[];
  symbol: string;
  onChange: (fields: CommissionFields) => void;
  onAdd: () => void;
}

export const PHONE_ERROR_ID = "commission-phone-error";

/** Name with suggestions, phone, amount and notes of one commission; Enter in any field adds it. */
export function CommissionForm({ fields, suggestions, symbol, onChange, onAdd }: Props) {
  const set = (change: Partial<CommissionFields>) => onChange({ ...fields, ...change });
  const complete = isCommissionComplete(fields);
  const partialPhone = isPartialPhone(fields.phone);
  const addOnEnter = (e: KeyboardEvent) => {
    if (e.key !== "Enter") return;
    e.preventDefault();
    onAdd();
  };

  return (
    <div class="entry-form">
      <p class="entry-form-caption">Add Duzov</p>
      <NameSuggestionBox
        value={fields.name}
        suggestions={suggestions}
        symbol={symbol}
        placeholder="Person's name *"
        label="Commission recipient name"
        onInput={(name) => set({ name })}
        onTake={(s) => onChange({ ...fields, ...fieldsOf(s) })}
        onEnter={onAdd}
      />
      <div class="entry-field-group">
        <input
          class="entry-field"
          type="tel"
          inputMode="numeric"
          autocomplete="off"
          placeholder="Phone number * (10 digits)"
          aria-label="Commission recipient phone number (10 digits)"
          aria-invalid={partialPhone}
          aria-describedby={partialPhone ? PHONE_ERROR_ID : undefined}
          value={fields.phone}
          onInput={(e) => {
            const digits = phoneDigits(e.currentTarget.value);
            // The field shows the digits kept even when they equal what it held before.
            e.currentTarget.value = digits;
            set({ phone: digits });
          }}
          onKeyDown={addOnEnter}
        />
        {partialPhone && (
          <p id={PHONE_ERROR_ID} class="entry-field-error" role="alert">
            Must be exactly 10 digits
          </p>
        )}
      </div>
      <div class="entry-form-row">
        <input
          class="entry-field entry-amount"
          type="text"
          inputMode="decimal"
          autocomplete="off"
          placeholder={`Amount (${symbol})`}
          aria-label={`Commission amount in ${symbol}`}
          value={fields.amount}
          onInput={(e) => set({ amount: e.currentTarget.value })}
          onKeyDown={addOnEnter}
        />
        <button
          type="button"
          class="btn entry-add"
          aria-label="Add commission entry"
          disabled={!complete}
          onClick={onAdd}
        >
          <Plus size={16} aria-hidden="true" />
          Add
        </button>
      </div>
      <input
        class="entry-field"
        type="text"
        placeholder="Notes (optional)"
        aria-label="Commission notes (optional)"
        value={fields.notes}
        onInput={(e) => set({ notes: e.currentTarget.value })}
        onKeyDown={addOnEnter}
      />
      <DrawerCheck
        label="Commission paid from the drawer"
        checked={fields.fromDrawer}
        onChange={(fromDrawer) => set({ fromDrawer })}
      />
    </div>
  );
}
