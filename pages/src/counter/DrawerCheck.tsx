/**
 * "Paid from the drawer": money handed out of the cash drawer comes off the cash expected
 * at the close; a payment made another way (by UPI, from the office) does not.
 */
export function DrawerCheck(props: {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  return (
    <label class="entry-drawer">
      <input
        type="checkbox"
        aria-label={props.label}
        checked={props.checked}
        onChange={(e) => props.onChange(e.currentTarget.checked)}
      />
      Paid from the drawer
    </label>
  );
}
