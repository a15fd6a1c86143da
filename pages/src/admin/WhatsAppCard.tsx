import { MessageCircle } from "lucide-preact";
import { ChannelCard } from "./ChannelCard";
import { ChannelSecretField, ChannelTextField, fieldText } from "./ChannelFields";
import type { WhatsAppChannelConfig } from "./messagingChannels";
import type { CardSaving } from "./MessagingTab";

const PROVIDERS = [
  { value: "cloud_api", label: "Meta Cloud API (official)" },
  { value: "twilio", label: "Twilio" },
  { value: "msg91", label: "MSG91" },
  { value: "wati", label: "WATI" },
  { value: "aisensy", label: "AiSensy" },
] as const;

interface Props {
  record: WhatsAppChannelConfig;
  onChange: (record: WhatsAppChannelConfig) => void;
  saving: CardSaving;
}

export function WhatsAppCard({ record, onChange, saving }: Props) {
  const set = (patch: Partial<WhatsAppChannelConfig>) => onChange({ ...record, ...patch });
  const provider = fieldText(record.provider);
  return (
    <ChannelCard
      id="whatsapp"
      icon={<MessageCircle size={20} color="#25D366" />}
      title="WhatsApp"
      description="Meta Cloud API, Twilio, MSG91, WATI, or AiSensy. Requires Business verification."
      providers={PROVIDERS}
      provider={provider}
      onProvider={(value) => set({ provider: value })}
      saveLabel="Save WhatsApp Config"
      {...saving}
    >
      <ChannelSecretField
        id="whatsapp-api-key"
        label="API Key / Access Token"
        value={fieldText(record.apiKey)}
        placeholder="Permanent token"
        onInput={(apiKey) => set({ apiKey })}
      />
      {provider === "cloud_api" && (
        <div class="admin-field-row">
          <ChannelTextField
            id="whatsapp-phone-id"
            label="Phone Number ID"
            value={fieldText(record.phoneNumberId)}
            placeholder="From Meta dashboard"
            onInput={(phoneNumberId) => set({ phoneNumberId })}
          />
          <ChannelTextField
            id="whatsapp-business-id"
            label="Business Account ID"
            value={fieldText(record.businessAccountId)}
            placeholder="WABA ID"
            onInput={(businessAccountId) => set({ businessAccountId })}
          />
        </div>
      )}
      <ChannelTextField
        id="whatsapp-from"
        label="From Number (with country code)"
        value={fieldText(record.fromNumber)}
        placeholder="+91XXXXXXXXXX"
        onInput={(fromNumber) => set({ fromNumber })}
      />
    </ChannelCard>
  );
}
