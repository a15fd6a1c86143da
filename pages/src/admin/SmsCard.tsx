import { MessageSquare } from "lucide-preact";
import { ChannelCard, type ChannelCardProps } from "./ChannelCard";
import { secretField, textField, type ChannelFieldGroup } from "./ChannelFields";
import { senderIdOf, type SmsChannelConfig } from "./messagingChannels";

const PROVIDERS = [
  { value: "msg91", label: "MSG91" },
  { value: "textlocal", label: "TextLocal" },
  { value: "twilio", label: "Twilio" },
  { value: "karix", label: "Karix" },
  { value: "fast2sms", label: "Fast2SMS" },
] as const;

const FIELDS: readonly ChannelFieldGroup<SmsChannelConfig>[] = [
  { fields: [secretField("apiKey", "sms-api-key", "API Key", "Provider API key")] },
  {
    fields: [
      textField("senderId", "sms-sender-id", "Sender ID (6-char DLT)", "ZUVOEN", senderIdOf),
      textField(
        "dltPrincipalEntityId",
        "sms-dlt-entity",
        "DLT Principal Entity ID",
        "11020000XXXXXXXXX",
      ),
    ],
  },
];

export function SmsCard(props: ChannelCardProps<SmsChannelConfig>) {
  return (
    <ChannelCard
      id="sms"
      icon={<MessageSquare size={20} />}
      title="SMS (DLT)"
      description="India-compliant SMS via DLT-registered sender ID. Register templates on TRAI DLT portal before use."
      providers={PROVIDERS}
      fields={FIELDS}
      saveLabel="Save SMS Config"
      {...props}
    >
      <p class="admin-note">
        Templates must be registered separately on the TRAI DLT portal. Template management UI will
        arrive with the implementation.
      </p>
    </ChannelCard>
  );
}
