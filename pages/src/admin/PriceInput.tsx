import { useEffect, useState } from "preact/hooks";
import type { PriceField } from "../store/countingModes";
import { readPrice } from "./priceRules";
import type { PriceRefusal } from "./useDashboard";

interface Props {
  field: PriceField;
  label: string;
  value: number;
  /** The refused text and its message, kept by the dashboard across tab changes. */
  refusal: PriceRefusal | null;
  onPrice: (value: number) => void;
  onRefusal: (refusal: PriceRefusal | null) => void;
}

/**
 * A price as the operator types it. A refused text stays in the field with its
 * message beneath; the edited settings keep the last accepted price meanwhile.
 */
export function PriceInput({ field, label, value, refusal, onPrice, onRefusal }: Props) {
  const [text, setText] = useState(() => refusal?.text ?? String(value));
  const id = `price-${field}`;

  // A price put in from elsewhere (a mode switch, a restore) replaces the text, unless
  // a refused text stands; a refusal cleared from elsewhere takes its text away too.
  const refused = refusal !== null;
  useEffect(() => {
    if (refused) return;
    setText((current) => {
      const reading = readPrice(current);
      return reading.ok && reading.value === value ? current : String(value);
    });
  }, [value, refused]);

  return (
    <div class="admin-field">
      <label for={id}>{label}</label>
      <input
        id={id}
        type="number"
        inputMode="decimal"
        step="any"
        value={text}
        placeholder="0"
        aria-invalid={refusal !== null}
        aria-describedby={refusal ? `${id}-problem` : undefined}
        onInput={(e) => {
          const input = e.currentTarget;
          setText(input.value);
          const reading = readPrice(input.value, input.validity.badInput);
          if (reading.ok) {
            onRefusal(null);
            onPrice(reading.value);
          } else {
            onRefusal({ text: input.value, message: reading.message });
          }
        }}
        onBlur={(e) => {
          // An emptied field holds 0, and says so once the operator leaves it.
          if (refusal === null && e.currentTarget.value.trim() === "") setText("0");
        }}
      />
      {refusal && (
        <p id={`${id}-problem`} class="admin-field-problem" role="alert">
          {refusal.message}
        </p>
      )}
    </div>
  );
}
