/** A label and an on/off switch; the switch announces the label and its state. */
export function OptionSwitch(props: {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  const { label, checked, onChange } = props;
  return (
    <div class="option-switch-row">
      <span class="option-switch-label" aria-hidden="true">
        {label}
      </span>
      <button
        type="button"
        role="switch"
        aria-checked={checked}
        class={checked ? "option-switch on" : "option-switch"}
        onClick={() => onChange(!checked)}
      >
        <span class="option-switch-knob" aria-hidden="true" />
        <span class="sr-only">{`${label} — ${checked ? "on" : "off"}`}</span>
      </button>
    </div>
  );
}
