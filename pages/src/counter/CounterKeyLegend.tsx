import { Keyboard, X } from "lucide-preact";
import { useState } from "preact/hooks";
import "./counter-key-legend.css";

const HIDDEN_KEY = "duzov-counter-key-legend";

function storedHidden(): boolean {
  try {
    return localStorage.getItem(HIDDEN_KEY) === "hidden";
  } catch {
    return false;
  }
}

function storeHidden(hidden: boolean): void {
  try {
    if (hidden) localStorage.setItem(HIDDEN_KEY, "hidden");
    else localStorage.removeItem(HIDDEN_KEY);
  } catch {
    // Without storage the choice lasts until the page is left.
  }
}

const KEYS: [keys: string[], what: string][] = [
  [["0–9"], "count"],
  [["+", "−"], "step"],
  [["Tab"], "next"],
  [["C"], "Cash"],
  [["U"], "UPI"],
  [["Enter"], "print"],
  [["Esc"], "clear"],
  [["R"], "reprint last"],
];

/** A small line of the ticket panel's keys; hidden on request, and remembered. */
export function CounterKeyLegend() {
  const [hidden, setHidden] = useState(storedHidden);
  const toggle = (next: boolean) => {
    storeHidden(next);
    setHidden(next);
  };

  if (hidden) {
    return (
      <button
        type="button"
        class="counter-key-legend-show"
        title="Show keyboard keys"
        aria-label="Show keyboard keys"
        onClick={() => toggle(false)}
      >
        <Keyboard size={14} aria-hidden="true" />
      </button>
    );
  }
  return (
    <div class="counter-key-legend">
      <Keyboard class="counter-key-legend-icon" size={14} aria-hidden="true" />
      <ul aria-label="Keyboard keys">
        {KEYS.map(([keys, what]) => (
          <li key={what}>
            {keys.map((k) => (
              <kbd key={k}>{k}</kbd>
            ))}
            <span>{what}</span>
          </li>
        ))}
      </ul>
      <button
        type="button"
        class="counter-key-legend-hide"
        title="Hide keyboard keys"
        aria-label="Hide keyboard keys"
        onClick={() => toggle(true)}
      >
        <X size={13} aria-hidden="true" />
      </button>
    </div>
  );
}
