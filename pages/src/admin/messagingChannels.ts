// The three messaging channels' records as the Messaging tab keeps them. Nothing is
// sent: every record reads and saves as disabled. The store keeps each record in its
// envelope; secrets leave it only into the tab's hidden password fields.

import { getMessagingChannel, saveMessagingChannel, type MessagingChannel } from "../store";

export interface EmailChannelConfig {
  enabled: boolean;
  provider: string;
  host: string;
  port: number;
  secure: boolean;
  username: string;
  password: string;
  fromAddress: string;
  fromName: string;
  /** Present only once it has been typed. */
  apiKey?: string;
}

export interface SmsChannelConfig {
  enabled: boolean;
  provider: string;
  apiKey: string;
  senderId: string;
  dltPrincipalEntityId: string;
  templates: unknown[];
}

export interface WhatsAppChannelConfig {
  enabled: boolean;
  provider: string;
  apiKey: string;
  phoneNumberId: string;
  businessAccountId: string;
  fromNumber: string;
  templates: unknown[];
}

export interface ChannelConfigs {
  email: EmailChannelConfig;
  sms: SmsChannelConfig;
  whatsapp: WhatsAppChannelConfig;
}

export const DEFAULT_PORT = 587;
export const SENDER_ID_LENGTH = 6;

export function channelDefaults<C extends MessagingChannel>(channel: C): ChannelConfigs[C] {
  const defaults: ChannelConfigs = {
    email: {
      enabled: false,
      provider: "",
      host: "",
      port: DEFAULT_PORT,
      secure: true,
      username: "",
      password: "",
      fromAddress: "",
      fromName: "",
    },
    sms: {
      enabled: false,
      provider: "",
      apiKey: "",
      senderId: "",
      dltPrincipalEntityId: "",
      templates: [],
    },
    whatsapp: {
      enabled: false,
      provider: "",
      apiKey: "",
      phoneNumberId: "",
      businessAccountId: "",
      fromNumber: "",
      templates: [],
    },
  };
  return defaults[channel];
}

/** The channel's record: the defaults overlaid with what is stored, always disabled. */
export async function readChannel<C extends MessagingChannel>(
  channel: C,
): Promise<ChannelConfigs[C]> {
  const stored = await getMessagingChannel(channel);
  return { ...channelDefaults(channel), ...stored, enabled: false };
}

/**
 * Stores the card's values over the record stored now, disabled; gives what was
 * written, for the card to show.
 */
export async function saveChannel<C extends MessagingChannel>(
  channel: C,
  values: ChannelConfigs[C],
): Promise<ChannelConfigs[C]> {
  const record = { ...(await readChannel(channel)), ...values, enabled: false };
  await saveMessagingChannel(channel, record as unknown as Record<string, unknown>);
  return record;
}

/** A DLT sender id: upper case, at most six characters. */
export function senderIdOf(text: string): string {
  return text.toUpperCase().slice(0, SENDER_ID_LENGTH);
}

/** The port field's text as a port: a whole number 1 to 65535, else the default 587. */
export function portOf(text: string): number {
  const port = Number.parseInt(text, 10);
  return Number.isInteger(port) && port >= 1 && port <= 65_535 ? port : DEFAULT_PORT;
}
