import { PasswordField } from "./PasswordField";

export interface NewPassword {
  password: string;
  confirmation: string;
}

export const noNewPassword: NewPassword = { password: "", confirmation: "" };

interface RowProps {
  id: string;
  label: string;
  value: string;
  onInput: (value: string) => void;
  placeholder: string;
  autoComplete: string;
}

/** A labelled password of the credential forms. */
export function PasswordRow({ id, label, ...field }: RowProps) {
  return (
    <div class="admin-field">
      <label for={id}>{label}</label>
      <PasswordField id={id} {...field} />
    </div>
  );
}

interface Props {
  /** The fields' ids are this with "-new" and "-confirm". */
  idPrefix: string;
  value: NewPassword;
  /** Given a change of the value as it is then, so two quick inputs both count. */
  onChange: (change: (value: NewPassword) => NewPassword) => void;
  /** The new password's placeholder: the form's length rule in words. */
  rule: string;
  confirmLabel: string;
  /** Side by side, in one row. */
  row?: boolean;
}

/** The new password and its repetition, as both credential forms ask for them. */
export function NewPasswordFields({ idPrefix, value, onChange, rule, confirmLabel, row }: Props) {
  const rows = [
    { id: "new", label: "New Password", key: "password", placeholder: rule },
    { id: "confirm", label: confirmLabel, key: "confirmation", placeholder: "Repeat new password" },
  ] as const;
  const fields = rows.map((field) => (
    <PasswordRow
      key={field.id}
      id={`${idPrefix}-${field.id}`}
      label={field.label}
      value={value[field.key]}
      onInput={(text) => onChange((now) => ({ ...now, [field.key]: text }))}
      placeholder={field.placeholder}
      autoComplete="new-password"
    />
  ));
  return row ? <div class="admin-field-row">{fields}</div> : <>{fields}</>;
}
