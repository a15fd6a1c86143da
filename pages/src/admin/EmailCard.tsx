import { Mail } from "lucide-preact";
import { ChannelCard, type ChannelCardProps } from "./ChannelCard";
import { portField, secretField, textField, type ChannelFieldGroup } from "./ChannelFields";
import type { EmailChannelConfig } from "./messagingChannels";

const PROVIDERS = [
  { value: "smtp", label: "SMTP" },
  { value: "sendgrid", label: "SendGrid" },
  { value: "mailgun", label: "Mailgun" },
  { value: "ses", label: "AWS SES" },
] as const;

const API_PROVIDERS: readonly string[] = ["sendgrid", "mailgun", "ses"];

const FIELDS: readonly ChannelFieldGroup<EmailChannelConfig>[] = [
  {
    when: (provider) => provider === "smtp",
    fields: [
      textField("host", "email-host", "Host", "smtp.example.com"),
      portField("port", "email-port", "Port"),
      textField("username", "email-username", "Username", "tickets@example.com"),
      secretField("password", "email-password", "Password"),
    ],
  },
  {
    when: (provider) => API_PROVIDERS.includes(provider),
    fields: [secretField("apiKey", "email-api-key", "API Key", "Your API key")],
  },
  {
    when: (provider) => provider !== "",
    fields: [
      textField("fromName", "email-from-name", "From Name", "ZUVO Duzov"),
      textField("fromAddress", "email-from-address", "From Address", "no-reply@example.com"),
    ],
  },
];

export function EmailCard(props: ChannelCardProps<EmailChannelConfig>) {
  return (
    <ChannelCard
      id="email"
      icon={<Mail size={20} />}
      title="Email"
      description="SMTP, SendGrid, Mailgun, or AWS SES."
      providers={PROVIDERS}
      fields={FIELDS}
      saveLabel="Save Email Config"
      {...props}
    />
  );
}
