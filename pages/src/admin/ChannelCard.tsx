import { Check, Save, TriangleAlert } from "lucide-preact";
import type { ComponentChildren } from "preact";

export interface Provider {
  value: string;
  label: string;
}

interface Props {
  id: string;
  icon: ComponentChildren;
  title: string;
  description: string;
  providers: readonly Provider[];
  provider: string;
  onProvider: (provider: string) => void;
  saveLabel: string;
  saved: boolean;
  saving: boolean;
  failure: string | null;
  onSave: () => void;
  children: ComponentChildren;
}

/** The frame of one messaging channel: heading, provider, its fields and its save button. */
export function ChannelCard(props: Props) {
  const { id } = props;
  return (
    <section class="admin-card channel-card" aria-labelledby={`${id}-title`}>
      <div class="channel-head">
        <span class="channel-icon" aria-hidden="true">
          {props.icon}
        </span>
        <div>
          <h2 id={`${id}-title`} class="channel-title">
            {props.title}
            <span class="channel-badge">Disabled</span>
          </h2>
          <p class="channel-description">{props.description}</p>
        </div>
      </div>
      <div class="admin-field">
        <label for={`${id}-provider`}>Provider</label>
        <select
          id={`${id}-provider`}
          value={props.provider}
          onChange={(e) => props.onProvider(e.currentTarget.value)}
        >
          <option value="">— Select provider —</option>
          {props.providers.map((p) => (
            <option key={p.value} value={p.value}>
              {p.label}
            </option>
          ))}
        </select>
      </div>
      {props.children}
      {props.failure && (
        <p class="admin-form-error" role="alert">
          <TriangleAlert size={16} aria-hidden="true" />
          {props.failure}
        </p>
      )}
      <button
        type="button"
        class={props.saved ? "btn channel-save saved" : "btn btn-primary channel-save"}
        disabled={props.saving}
        onClick={props.onSave}
      >
        {props.saved ? (
          <>
            <Check size={16} aria-hidden="true" />
            Saved
          </>
        ) : (
          <>
            <Save size={16} aria-hidden="true" />
            {props.saveLabel}
          </>
        )}
      </button>
    </section>
  );
}
