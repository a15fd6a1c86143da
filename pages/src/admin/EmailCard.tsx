import { Mail } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import { ChannelCard } from "./ChannelCard";
import { ChannelSecretField, ChannelTextField, fieldText } from "./ChannelFields";
import type { EmailChannelConfig } from "./messagingChannels";
import { portOf } from "./messagingChannels";
import type { CardSaving } from "./MessagingTab";

const PROVIDERS = [
  { value: "smtp", label: "SMTP" },
  { value: "sendgrid", label: "SendGrid" },
  { value: "mailgun", label: "Mailgun" },
  { value: "ses", label: "AWS SES" },
] as const;

const API_PROVIDERS: readonly string[] = ["sendgrid", "mailgun", "ses"];

interface Props {
  record: EmailChannelConfig;
  onChange: (record: EmailChannelConfig) => void;
  saving: CardSaving;
}

/** The port as typed; the record holds it as a port (587 for anything that is not one). */
function PortField({ port, onPort }: { port: number; onPort: (port: number) => void }) {
  const [text, setText] = useState(() => String(port));
  useEffect(() => setText((t) => (portOf(t) === port ? t : String(port))), [port]);
  return (
    <div class="admin-field">
      <label for="email-port">Port</label>
      <input
        id="email-port"
        type="number"
        inputMode="numeric"
        min={1}
        max={65535}
        step={1}
        value={text}
        onInput={(e) => {
          setText(e.currentTarget.value);
          onPort(portOf(e.currentTarget.value));
        }}
        onBlur={() => setText(String(port))}
      />
    </div>
  );
}

export function EmailCard({ record, onChange, saving }: Props) {
  const set = (patch: Partial<EmailChannelConfig>) => onChange({ ...record, ...patch });
  const provider = fieldText(record.provider);
  return (
    <ChannelCard
      id="email"
      icon={<Mail size={20} />}
      title="Email"
      description="SMTP, SendGrid, Mailgun, or AWS SES."
      providers={PROVIDERS}
      provider={provider}
      onProvider={(value) => set({ provider: value })}
      saveLabel="Save Email Config"
      {...saving}
    >
      {provider === "smtp" && (
        <div class="admin-field-row">
          <ChannelTextField
            id="email-host"
            label="Host"
            value={fieldText(record.host)}
            placeholder="smtp.example.com"
            onInput={(host) => set({ host })}
          />
          <PortField port={record.port} onPort={(port) => set({ port })} />
          <ChannelTextField
            id="email-username"
            label="Username"
            value={fieldText(record.username)}
            placeholder="tickets@example.com"
            onInput={(username) => set({ username })}
          />
          <ChannelSecretField
            id="email-password"
            label="Password"
            value={fieldText(record.password)}
            onInput={(password) => set({ password })}
          />
        </div>
      )}
      {API_PROVIDERS.includes(provider) && (
        <ChannelSecretField
          id="email-api-key"
          label="API Key"
          value={fieldText(record.apiKey)}
          placeholder="Your API key"
          onInput={(apiKey) => set({ apiKey })}
        />
      )}
      {provider !== "" && (
        <div class="admin-field-row">
          <ChannelTextField
            id="email-from-name"
            label="From Name"
            value={fieldText(record.fromName)}
            placeholder="ZUVO Duzov"
            onInput={(fromName) => set({ fromName })}
          />
          <ChannelTextField
            id="email-from-address"
            label="From Address"
            value={fieldText(record.fromAddress)}
            placeholder="no-reply@example.com"
            onInput={(fromAddress) => set({ fromAddress })}
          />
        </div>
      )}
    </ChannelCard>
  );
}
