import type { PaymentMethod } from "../store/types";
import "./payment-method-picker.css";

const methods: { value: PaymentMethod; emoji: string; word: string; label: string }[] = [
  { value: "cash", emoji: "💵", word: "Cash", label: "Pay by Cash" },
  { value: "upi", emoji: "📱", word: "UPI", label: "Pay by UPI" },
];

export function PaymentMethodPicker(props: {
  value: PaymentMethod;
  onChange: (method: PaymentMethod) => void;
}) {
  return (
    <section class="payment-section" aria-labelledby="payment-method-title">
      <h2 id="payment-method-title" class="panel-section-title">
        Payment Method
      </h2>
      <div class="payment-toggles">
        {methods.map((m) => (
          <button
            key={m.value}
            type="button"
            class={`payment-toggle payment-${m.value}${props.value === m.value ? " selected" : ""}`}
            aria-label={m.label}
            aria-pressed={props.value === m.value}
            onClick={() => props.onChange(m.value)}
          >
            <span aria-hidden="true">{m.emoji}</span>
            <span>{m.word}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
