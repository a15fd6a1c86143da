import { MessageCircle } from "lucide-preact";
import { ChannelCard, type ChannelCardProps } from "./ChannelCard";
import { secretField, textField, type ChannelFieldGroup } from "./ChannelFields";
import type { WhatsAppChannelConfig } from "./messagingChannels";

const PROVIDERS = [
  { value: "cloud_api", label: "Meta Cloud API (official)" },
  { value: "twilio", label: "Twilio" },
  { value: "msg91", label: "MSG91" },
  { value: "wati", label: "WATI" },
  { value: "aisensy", label: "AiSensy" },
] as const;

const FIELDS: readonly ChannelFieldGroup<WhatsAppChannelConfig>[] = [
  {
    fields: [
      secretField("apiKey", "whatsapp-api-key", "API Key / Access Token", "Permanent token"),
    ],
  },
  {
    when: (provider) => provider === "cloud_api",
    fields: [
      textField("phoneNumberId", "whatsapp-phone-id", "Phone Number ID", "From Meta dashboard"),
      textField("businessAccountId", "whatsapp-business-id", "Business Account ID", "WABA ID"),
    ],
  },
  {
    fields: [
      textField("fromNumber", "whatsapp-from", "From Number (with country code)", "+91XXXXXXXXXX"),
    ],
  },
];

export function WhatsAppCard(props: ChannelCardProps<WhatsAppChannelConfig>) {
  return (
    <ChannelCard
      id="whatsapp"
      icon={<MessageCircle size={20} color="#25D366" />}
      title="WhatsApp"
      description="Meta Cloud API, Twilio, MSG91, WATI, or AiSensy. Requires Business verification."
      providers={PROVIDERS}
      fields={FIELDS}
      saveLabel="Save WhatsApp Config"
      {...props}
    />
  );
}
