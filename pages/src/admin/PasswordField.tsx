import { Eye, EyeOff } from "lucide-preact";
import { useState } from "preact/hooks";

interface Props {
  id: string;
  value: string;
  onInput: (value: string) => void;
  placeholder?: string;
  autoComplete?: string;
  disabled?: boolean;
}

/** A hidden text with a button at its right edge that shows or hides it. */
export function PasswordField({
  id,
  value,
  onInput,
  placeholder = "••••••••",
  autoComplete = "current-password",
  disabled = false,
}: Props) {
  const [shown, setShown] = useState(false);
  return (
    <div class="password-field">
      <input
        id={id}
        type={shown ? "text" : "password"}
        value={value}
        placeholder={placeholder}
        autoComplete={autoComplete}
        spellcheck={false}
        autoCapitalize="off"
        disabled={disabled}
        onInput={(e) => onInput(e.currentTarget.value)}
      />
      <button
        type="button"
        class="password-toggle"
        aria-label={shown ? "Hide password" : "Show password"}
        aria-controls={id}
        disabled={disabled}
        onClick={() => setShown(!shown)}
      >
        {shown ? <EyeOff size={16} aria-hidden="true" /> : <Eye size={16} aria-hidden="true" />}
      </button>
    </div>
  );
}
