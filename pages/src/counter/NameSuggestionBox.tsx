import { History } from "lucide-preact";
import { useEffect, useId, useRef, useState } from "preact/hooks";
import { formatMoney } from "../reports/text";
import { matchSuggestions, moveHighlight, type NameSuggestion } from "./nameSuggestions";
import "./name-suggestion-box.css";

interface Props {
  value: string;
  suggestions: readonly NameSuggestion[];
  symbol: string;
  placeholder: string;
  label: string;
  onInput: (text: string) => void;
  onTake: (suggestion: NameSuggestion) => void;
  /** Enter while no list shows. */
  onEnter: () => void;
}

/** The recipient's name field, with the earlier recipients that match it in a list below. */
export function NameSuggestionBox(props: Props) {
  const { value, suggestions, symbol } = props;
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const box = useRef<HTMLDivElement>(null);
  const listId = useId();

  const matches = open ? matchSuggestions(suggestions, value) : [];
  const showing = matches.length > 0;
  // The list can shrink under the highlight when the records change.
  const current = Math.min(highlight, Math.max(0, matches.length - 1));

  useEffect(() => {
    if (!open) return;
    const closeOutside = (e: MouseEvent) => {
      if (!box.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", closeOutside);
    return () => document.removeEventListener("mousedown", closeOutside);
  }, [open]);

  const take = (suggestion: NameSuggestion) => {
    setOpen(false);
    props.onTake(suggestion);
  };

  const onKeyDown = (e: KeyboardEvent) => {
    if (!showing) {
      if (e.key === "Enter") {
        e.preventDefault();
        props.onEnter();
      }
      return;
    }
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      setHighlight(moveHighlight(current, e.key === "ArrowDown" ? 1 : -1, matches.length));
    } else if (e.key === "Enter") {
      e.preventDefault();
      const chosen = matches[current];
      if (chosen) take(chosen);
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      setOpen(false);
    }
  };

  const optionId = (i: number) => `${listId}-option-${i}`;

  return (
    <div
      class="name-suggestion-box"
      ref={box}
      onFocusOut={(e) => {
        // A list left open would cover the phone field the keyboard moves on to.
        const next = (e as FocusEvent).relatedTarget as Node | null;
        if (next && !box.current?.contains(next)) setOpen(false);
      }}
    >
      <input
        class="entry-field"
        type="text"
        role="combobox"
        autocomplete="off"
        aria-autocomplete="list"
        aria-expanded={showing}
        aria-controls={showing ? listId : undefined}
        aria-activedescendant={showing ? optionId(current) : undefined}
        placeholder={props.placeholder}
        aria-label={props.label}
        value={value}
        onFocus={() => {
          setOpen(true);
          setHighlight(0);
        }}
        onInput={(e) => {
          props.onInput(e.currentTarget.value);
          setOpen(true);
          setHighlight(0);
        }}
        onKeyDown={onKeyDown}
      />
      {showing && (
        <ul class="name-suggestions" id={listId} role="listbox" aria-label="Name suggestions">
          {matches.map((s, i) => (
            <li
              key={s.name}
              id={optionId(i)}
              role="option"
              aria-selected={i === current}
              class={i === current ? "name-suggestion highlighted" : "name-suggestion"}
              onMouseDown={(e) => {
                // The field keeps the focus.
                e.preventDefault();
                take(s);
              }}
            >
              <History class="name-suggestion-clock" size={14} aria-hidden="true" />
              <span class="name-suggestion-text">
                <span class="name-suggestion-name">{s.name}</span>
                {s.phone && <span class="name-suggestion-detail">{` · ${s.phone}`}</span>}
                {s.notes && <span class="name-suggestion-detail">{` — ${s.notes}`}</span>}
              </span>
              <span class="name-suggestion-amount">{formatMoney(s.amount, symbol)}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
