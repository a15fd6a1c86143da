import { useState } from "preact/hooks";
import { errorText } from "../frame/errorText";
import type { VenueStatus } from "../platform";
import { createVenue, joinVenue } from "../store/venue";
import { PasswordField } from "./PasswordField";
import {
  emptyVenueFields,
  venueProblems,
  venueServerOf,
  type VenueField,
  type VenueFields,
  type VenueFormKind,
  type VenueProblems,
} from "./venueForm";

const TITLES: Record<VenueFormKind, string> = { create: "Create venue", join: "Join venue" };

const LEADS: Record<VenueFormKind, string> = {
  create:
    "Make this counter the venue's first: the program sets up the venue's books on the server and sends every record this counter holds.",
  join: "Add this counter to a venue another counter made: it takes the venue's records and numbers its tickets with its own code.",
};

interface FieldProps {
  kind: VenueFormKind;
  field: VenueField;
  label: string;
  fields: VenueFields;
  problems: VenueProblems;
  onInput: (field: VenueField, value: string) => void;
  secret?: boolean;
  hint?: string;
}

function VenueInput({ kind, field, label, fields, problems, onInput, secret, hint }: FieldProps) {
  const id = `venue-${kind}-${field}`;
  const problem = problems[field];
  return (
    <div class="admin-field">
      <label for={id}>{label}</label>
      {secret ? (
        <PasswordField
          id={id}
          value={fields[field]}
          placeholder=""
          autoComplete="off"
          onInput={(value) => onInput(field, value)}
        />
      ) : (
        <input
          id={id}
          type="text"
          value={fields[field]}
          spellcheck={false}
          autoCapitalize="off"
          aria-invalid={problem !== undefined}
          aria-describedby={problem !== undefined ? `${id}-problem` : undefined}
          onInput={(e) => onInput(field, e.currentTarget.value)}
        />
      )}
      {hint && <p class="admin-field-hint">{hint}</p>}
      {problem !== undefined && (
        <p id={`${id}-problem`} class="admin-field-problem">
          {problem}
        </p>
      )}
    </div>
  );
}

/** Create venue or Join venue: the server's login and this counter's code, checked before the host is asked. */
export function VenueForm({
  kind,
  onEntered,
}: {
  kind: VenueFormKind;
  onEntered: (status: VenueStatus) => void;
}) {
  const [fields, setFields] = useState<VenueFields>(emptyVenueFields);
  const [problems, setProblems] = useState<VenueProblems>({});
  const [refusal, setRefusal] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const onInput = (field: VenueField, value: string) => {
    setFields((f) => ({ ...f, [field]: value }));
  };

  const submit = async (e: Event) => {
    e.preventDefault();
    const found = venueProblems(fields, kind);
    setProblems(found);
    setRefusal(null);
    if (Object.keys(found).length > 0) return;
    setBusy(true);
    try {
      const server = venueServerOf(fields);
      const counter = fields.counter.trim();
      const status =
        kind === "create"
          ? await createVenue(server, counter)
          : await joinVenue(server, counter, fields.recoveryKey.trim());
      onEntered(status);
    } catch (error) {
      setRefusal(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const shared = { kind, fields, problems, onInput };
  const title = TITLES[kind];
  return (
    <section class="admin-card venue-form" aria-labelledby={`venue-${kind}-title`}>
      <h2 id={`venue-${kind}-title`} class="admin-section-title">
        {title}
      </h2>
      <p class="admin-note">{LEADS[kind]}</p>
      <form noValidate onSubmit={(e) => void submit(e)}>
        <div class="admin-field-row">
          <VenueInput {...shared} field="host" label="Server address" />
          <VenueInput {...shared} field="port" label="Port" />
        </div>
        <div class="admin-field-row">
          <VenueInput {...shared} field="database" label="Database" />
          <VenueInput {...shared} field="user" label="User" />
        </div>
        <VenueInput {...shared} field="password" label="Password" secret />
        <VenueInput
          {...shared}
          field="counter"
          label="This counter's code"
          hint="1 to 4 capital letters and digits, a letter first: G1, G2, EAST. It goes into every ticket number of this counter."
        />
        {kind === "join" && (
          <VenueInput
            {...shared}
            field="recoveryKey"
            label="The venue's recovery key"
            hint="Admin → Backup on the venue's first counter shows it."
          />
        )}
        {refusal !== null && (
          <p class="admin-form-error" role="alert">
            {refusal}
          </p>
        )}
        <button type="submit" class="btn btn-primary venue-submit" disabled={busy}>
          {busy ? `${title}…` : title}
        </button>
      </form>
    </section>
  );
}
