// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import type { ComponentType } from "preact";
import { useState } from "preact/hooks";
import { afterEach, describe, expect, it } from "vitest";
import type { ChannelCardProps } from "./ChannelCard";
import { EmailCard } from "./EmailCard";
import { channelDefaults, type ChannelConfigs } from "./messagingChannels";
import type { CardSaving } from "./MessagingTab";
import { SmsCard } from "./SmsCard";
import { WhatsAppCard } from "./WhatsAppCard";

afterEach(() => {
  cleanup();
});

const idle: CardSaving = { saved: false, saving: false, failure: null, onSave: () => {} };

/** Shows the card over a record kept as the tab keeps it; gives the record as it is now. */
function mounting<R>(Card: ComponentType<ChannelCardProps<R>>, initial: R) {
  return (): (() => R) => {
    let latest = initial;
    function Holder() {
      const [record, setRecord] = useState(initial);
      latest = record;
      return <Card record={record} onChange={setRecord} saving={idle} />;
    }
    render(<Holder />);
    return () => latest;
  };
}

const show = {
  email: mounting(EmailCard, channelDefaults("email")),
  sms: mounting(SmsCard, channelDefaults("sms")),
  whatsapp: mounting(WhatsAppCard, channelDefaults("whatsapp")),
};

// Each field shown for the provider, with the record's field it writes; those hidden for it.
const cases: {
  channel: keyof ChannelConfigs;
  provider: string;
  fields: Record<string, string>;
  hidden: string[];
}[] = [
  {
    channel: "email",
    provider: "smtp",
    fields: {
      Host: "host",
      Username: "username",
      Password: "password",
      "From Name": "fromName",
      "From Address": "fromAddress",
    },
    hidden: ["API Key"],
  },
  {
    channel: "email",
    provider: "mailgun",
    fields: { "API Key": "apiKey", "From Name": "fromName", "From Address": "fromAddress" },
    hidden: ["Host", "Port", "Username", "Password"],
  },
  { channel: "email", provider: "", fields: {}, hidden: ["Host", "API Key", "From Name"] },
  {
    channel: "sms",
    provider: "twilio",
    fields: { "API Key": "apiKey", "DLT Principal Entity ID": "dltPrincipalEntityId" },
    hidden: [],
  },
  {
    channel: "whatsapp",
    provider: "cloud_api",
    fields: {
      "API Key / Access Token": "apiKey",
      "Phone Number ID": "phoneNumberId",
      "Business Account ID": "businessAccountId",
      "From Number (with country code)": "fromNumber",
    },
    hidden: [],
  },
  {
    channel: "whatsapp",
    provider: "wati",
    fields: { "API Key / Access Token": "apiKey", "From Number (with country code)": "fromNumber" },
    hidden: ["Phone Number ID", "Business Account ID"],
  },
];

describe("the messaging cards' fields", () => {
  it.each(cases)(
    "$channel with provider '$provider': each field shown writes its own value",
    ({ channel, provider, fields, hidden }) => {
      const record = show[channel]();
      fireEvent.change(screen.getByLabelText("Provider"), { target: { value: provider } });
      for (const [label, key] of Object.entries(fields)) {
        fireEvent.input(screen.getByLabelText(label, { exact: true }), {
          target: { value: `typed ${key}` },
        });
      }
      for (const label of hidden)
        expect(screen.queryByLabelText(label, { exact: true })).toBeNull();
      const typed = Object.fromEntries(Object.values(fields).map((key) => [key, `typed ${key}`]));
      expect(record()).toEqual({ ...channelDefaults(channel), provider, ...typed });
    },
  );
});
