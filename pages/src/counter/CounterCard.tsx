import { Minus, Plus } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { formatMoney } from "../reports/text";
import { parseDirectEntry } from "../printing/party";
import "./counter-card.css";

export interface CounterCardProps {
  label: string;
  emoji: string;
  count: number;
  price: number;
  symbol: string;
  color: string;
  onIncrease: () => void;
  onDecrease: () => void;
  onSet: (count: number) => void;
  /** The category's key, on the card for the keyboard's use. */
  category?: string;
  /** The card the keyboard's digits and steps go to. */
  keyed?: boolean;
  /** Enter on the count is the panel's (it opens the confirmation) rather than direct entry. */
  enterIsPanels?: boolean;
}

const THEME_PRIMARY = "#4361ee";

/** One category of the party: its price, its count and the buttons that change it. */
export function CounterCard(props: CounterCardProps) {
  const { label, emoji, count, price, symbol, color } = props;
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  const field = useRef<HTMLInputElement>(null);
  // Enter commits and then unmounts the field, which blurs it: commit only once.
  const open = useRef(false);

  useEffect(() => {
    if (editing) field.current?.focus();
  }, [editing]);

  const startEntry = () => {
    open.current = true;
    setText(count === 0 ? "" : String(count));
    setEditing(true);
  };
  const finishEntry = (commit: boolean) => {
    if (!open.current) return;
    open.current = false;
    setEditing(false);
    if (commit) props.onSet(parseDirectEntry(field.current?.value ?? text));
  };

  const filled = color !== THEME_PRIMARY;
  return (
    <div class={props.keyed ? "counter-card keyed" : "counter-card"} data-category={props.category}>
      <div class="counter-card-top">
        <span
          class="counter-card-emoji"
          aria-hidden="true"
          style={{ background: `${color}22`, border: `1px solid ${color}44` }}
        >
          {emoji}
        </span>
        <div>
          <div class="counter-card-label">{label}</div>
          <div class="counter-card-price">{`${formatMoney(price, symbol)} / person`}</div>
        </div>
      </div>
      <div class="counter-card-middle">
        {/* The steppers are left out of the Tab order: Tab goes from count to count, and + and - step. */}
        <button
          type="button"
          class="counter-step"
          aria-label={`Decrease ${label} count`}
          tabIndex={-1}
          disabled={count === 0}
          onClick={props.onDecrease}
        >
          <Minus size={20} aria-hidden="true" />
        </button>
        {editing ? (
          <input
            ref={field}
            class="counter-count-field"
            type="number"
            min={0}
            inputMode="numeric"
            aria-label={`${label} count`}
            value={text}
            style={{ borderBottomColor: color }}
            onInput={(e) => setText(e.currentTarget.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") {
                e.preventDefault();
                finishEntry(true);
              } else if (e.key === "Escape") {
                e.preventDefault();
                e.stopPropagation();
                finishEntry(false);
              }
            }}
            onBlur={() => finishEntry(true)}
          />
        ) : (
          <div
            class="counter-count"
            role="button"
            tabIndex={0}
            title="Tap to enter a number directly"
            aria-label={`${label} count: ${count}. Activate to type a number.`}
            onClick={startEntry}
            onKeyDown={(e) => {
              if (e.key === " " || (e.key === "Enter" && !props.enterIsPanels)) {
                e.preventDefault();
                startEntry();
              }
            }}
          >
            {count}
          </div>
        )}
        <button
          type="button"
          class={filled ? "counter-step counter-step-filled" : "counter-step counter-step-theme"}
          aria-label={`Increase ${label} count`}
          tabIndex={-1}
          style={
            filled
              ? { background: color, borderColor: color, boxShadow: `0 2px 8px ${color}55` }
              : undefined
          }
          onClick={props.onIncrease}
        >
          <Plus size={20} aria-hidden="true" />
        </button>
      </div>
      {count > 0 && (
        <div class="counter-card-subtotal" style={{ color, background: `${color}15` }}>
          {`Subtotal: ${formatMoney(count * price, symbol)}`}
        </div>
      )}
    </div>
  );
}
