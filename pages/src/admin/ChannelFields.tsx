import { PasswordField } from "./PasswordField";

interface FieldProps {
  id: string;
  label: string;
  value: string;
  placeholder?: string;
  onInput: (value: string) => void;
}

export function ChannelTextField({ id, label, value, placeholder, onInput }: FieldProps) {
  return (
    <div class="admin-field">
      <label for={id}>{label}</label>
      <input
        id={id}
        type="text"
        value={value}
        placeholder={placeholder}
        spellcheck={false}
        autoComplete="off"
        onInput={(e) => onInput(e.currentTarget.value)}
      />
    </div>
  );
}

/** A secret (password, API key): hidden until the operator asks to see it. */
export function ChannelSecretField({ id, label, value, placeholder, onInput }: FieldProps) {
  return (
    <div class="admin-field">
      <label for={id}>{label}</label>
      <PasswordField
        id={id}
        value={value}
        onInput={onInput}
        placeholder={placeholder}
        autoComplete="off"
      />
    </div>
  );
}

/** A stored value as field text; anything not a text or number shows empty. */
export function fieldText(value: unknown): string {
  return typeof value === "string" || typeof value === "number" ? String(value) : "";
}
