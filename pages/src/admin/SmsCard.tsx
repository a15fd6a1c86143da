import { MessageSquare } from "lucide-preact";
import { ChannelCard } from "./ChannelCard";
import { ChannelSecretField, ChannelTextField, fieldText } from "./ChannelFields";
import { senderIdOf, type SmsChannelConfig } from "./messagingChannels";
import type { CardSaving } from "./MessagingTab";
import { reflectInput } from "./reflectInput";

const PROVIDERS = [
  { value: "msg91", label: "MSG91" },
  { value: "textlocal", label: "TextLocal" },
  { value: "twilio", label: "Twilio" },
  { value: "karix", label: "Karix" },
  { value: "fast2sms", label: "Fast2SMS" },
] as const;

interface Props {
  record: SmsChannelConfig;
  onChange: (record: SmsChannelConfig) => void;
  saving: CardSaving;
}

export function SmsCard({ record, onChange, saving }: Props) {
  const set = (patch: Partial<SmsChannelConfig>) => onChange({ ...record, ...patch });
  return (
    <ChannelCard
      id="sms"
      icon={<MessageSquare size={20} />}
      title="SMS (DLT)"
      description="India-compliant SMS via DLT-registered sender ID. Register templates on TRAI DLT portal before use."
      providers={PROVIDERS}
      provider={fieldText(record.provider)}
      onProvider={(provider) => set({ provider })}
      saveLabel="Save SMS Config"
      {...saving}
    >
      <ChannelSecretField
        id="sms-api-key"
        label="API Key"
        value={fieldText(record.apiKey)}
        placeholder="Provider API key"
        onInput={(apiKey) => set({ apiKey })}
      />
      <div class="admin-field-row">
        <div class="admin-field">
          <label for="sms-sender-id">Sender ID (6-char DLT)</label>
          <input
            id="sms-sender-id"
            type="text"
            value={fieldText(record.senderId)}
            placeholder="ZUVOEN"
            spellcheck={false}
            autoComplete="off"
            onInput={(e) => {
              const senderId = senderIdOf(e.currentTarget.value);
              reflectInput(e.currentTarget, senderId);
              set({ senderId });
            }}
          />
        </div>
        <ChannelTextField
          id="sms-dlt-entity"
          label="DLT Principal Entity ID"
          value={fieldText(record.dltPrincipalEntityId)}
          placeholder="11020000XXXXXXXXX"
          onInput={(dltPrincipalEntityId) => set({ dltPrincipalEntityId })}
        />
      </div>
      <p class="admin-note">
        Templates must be registered separately on the TRAI DLT portal. Template management UI will
        arrive with the implementation.
      </p>
    </ChannelCard>
  );
}
