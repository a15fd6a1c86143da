import { useEffect, useState } from "preact/hooks";
import { portOf } from "./messagingChannels";
import { PasswordField } from "./PasswordField";
import { reflectInput } from "./reflectInput";

/** The names of the record's fields that hold a V. */
type KeysOf<R, V> = { [K in keyof R]-?: R[K] extends V ? K : never }[keyof R] & string;

interface Labelled {
  id: string;
  label: string;
}

/** One field of a channel's card, as its table of fields describes it. */
export type ChannelField<R> = Labelled &
  (
    | {
        /** A secret (password, API key) is hidden until the operator asks to see it. */
        kind: "text" | "secret";
        key: KeysOf<R, string | undefined>;
        placeholder?: string;
        /** What the typed text is stored as; the field shows that at once. */
        clean?: (typed: string) => string;
      }
    | { kind: "port"; key: KeysOf<R, number> }
  );

/** Fields shown together: side by side when more than one. */
export interface ChannelFieldGroup<R> {
  /** The providers the group is shown for; every provider when not given. */
  when?: (provider: string) => boolean;
  fields: readonly ChannelField<R>[];
}

// The rows of a channel's table of fields.
export const textField = <R,>(
  key: KeysOf<R, string | undefined>,
  id: string,
  label: string,
  placeholder?: string,
  clean?: (typed: string) => string,
): ChannelField<R> => ({ kind: "text", key, id, label, placeholder, clean });

export const secretField = <R,>(
  key: KeysOf<R, string | undefined>,
  id: string,
  label: string,
  placeholder?: string,
): ChannelField<R> => ({ kind: "secret", key, id, label, placeholder });

export const portField = <R,>(
  key: KeysOf<R, number>,
  id: string,
  label: string,
): ChannelField<R> => ({
  kind: "port",
  key,
  id,
  label,
});

/** A stored value as field text; anything not a text or number shows empty. */
export function fieldText(value: unknown): string {
  return typeof value === "string" || typeof value === "number" ? String(value) : "";
}

/** The port as typed; the record holds it as a port (587 for anything that is not one). */
function PortInput({
  id,
  port,
  onPort,
}: {
  id: string;
  port: number;
  onPort: (port: number) => void;
}) {
  const [typed, setTyped] = useState(() => String(port));
  useEffect(() => setTyped((t) => (portOf(t) === port ? t : String(port))), [port]);
  return (
    <input
      id={id}
      type="number"
      inputMode="numeric"
      min={1}
      max={65535}
      step={1}
      value={typed}
      onInput={(e) => {
        setTyped(e.currentTarget.value);
        onPort(portOf(e.currentTarget.value));
      }}
      onBlur={() => setTyped(String(port))}
    />
  );
}

interface FieldProps<R> {
  field: ChannelField<R>;
  record: R;
  onChange: (record: R) => void;
}

function Field<R>({ field, record, onChange }: FieldProps<R>) {
  const set = (value: string | number) => onChange({ ...record, [field.key]: value });
  const { id } = field;
  let input;
  if (field.kind === "port") {
    // The record's type holds a number there; the key's type cannot tell the compiler so.
    input = <PortInput id={id} port={record[field.key] as number} onPort={set} />;
  } else if (field.kind === "secret") {
    input = (
      <PasswordField
        id={id}
        value={fieldText(record[field.key])}
        onInput={set}
        placeholder={field.placeholder}
        autoComplete="off"
      />
    );
  } else {
    const { clean } = field;
    input = (
      <input
        id={id}
        type="text"
        value={fieldText(record[field.key])}
        placeholder={field.placeholder}
        spellcheck={false}
        autoComplete="off"
        onInput={(e) => {
          const value = clean ? clean(e.currentTarget.value) : e.currentTarget.value;
          reflectInput(e.currentTarget, value);
          set(value);
        }}
      />
    );
  }
  return (
    <div class="admin-field">
      <label for={id}>{field.label}</label>
      {input}
    </div>
  );
}

interface Props<R> {
  groups: readonly ChannelFieldGroup<R>[];
  provider: string;
  record: R;
  onChange: (record: R) => void;
}

/** A channel's fields for the provider chosen, drawn from its table of fields. */
export function ChannelFields<R>({ groups, provider, record, onChange }: Props<R>) {
  return (
    <>
      {groups.map((group, index) => {
        if (group.when && !group.when(provider)) return null;
        const fields = group.fields.map((field) => (
          <Field key={field.id} field={field} record={record} onChange={onChange} />
        ));
        return fields.length > 1 ? (
          <div key={index} class="admin-field-row">
            {fields}
          </div>
        ) : (
          fields
        );
      })}
    </>
  );
}
