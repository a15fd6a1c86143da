import { Check, Save, TriangleAlert } from "lucide-preact";
import type { ComponentChildren } from "preact";
import { ChannelFields, fieldText, type ChannelFieldGroup } from "./ChannelFields";
import type { CardSaving } from "./MessagingTab";

export interface Provider {
  value: string;
  label: string;
}

/** What the Messaging tab gives each channel's card. */
export interface ChannelCardProps<R> {
  record: R;
  onChange: (record: R) => void;
  saving: CardSaving;
}

interface Props<R> extends ChannelCardProps<R> {
  id: string;
  icon: ComponentChildren;
  title: string;
  description: string;
  providers: readonly Provider[];
  fields: readonly ChannelFieldGroup<R>[];
  saveLabel: string;
  /** Under the fields. */
  children?: ComponentChildren;
}

/** One messaging channel: heading, provider, the provider's fields and the save button. */
export function ChannelCard<R extends { provider: string }>(props: Props<R>) {
  const { id, record, onChange, saving } = props;
  const provider = fieldText(record.provider);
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
          value={provider}
          onChange={(e) => onChange({ ...record, provider: e.currentTarget.value })}
        >
          <option value="">— Select provider —</option>
          {props.providers.map((p) => (
            <option key={p.value} value={p.value}>
              {p.label}
            </option>
          ))}
        </select>
      </div>
      <ChannelFields
        groups={props.fields}
        provider={provider}
        record={record}
        onChange={onChange}
      />
      {props.children}
      {saving.failure && (
        <p class="admin-form-error" role="alert">
          <TriangleAlert size={16} aria-hidden="true" />
          {saving.failure}
        </p>
      )}
      <button
        type="button"
        class={saving.saved ? "btn channel-save saved" : "btn btn-primary channel-save"}
        disabled={saving.saving}
        onClick={saving.onSave}
      >
        {saving.saved ? (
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
