// The three messaging channel records (kind "messaging"), kept for a later release:
// the admin tab fills its defaults in; the store keeps what it is given.

import { readRecordJson, sealedPut, writeBatch } from "./recordIo";

export type MessagingChannel = "email" | "sms" | "whatsapp";

const CHANNELS: readonly MessagingChannel[] = ["email", "sms", "whatsapp"];

function checkedChannel(channel: MessagingChannel): MessagingChannel {
  if (!CHANNELS.includes(channel)) {
    throw new TypeError(`messaging channel must be one of ${CHANNELS.join(", ")}`);
  }
  return channel;
}

/** The stored fields of a channel; null when none are stored or they cannot be read here. */
export async function getMessagingChannel(
  channel: MessagingChannel,
): Promise<Record<string, unknown> | null> {
  const stored = await readRecordJson("messaging", checkedChannel(channel));
  return typeof stored === "object" && stored !== null && !Array.isArray(stored)
    ? (stored as Record<string, unknown>)
    : null;
}

/** Stores the channel's record whole. */
export function saveMessagingChannel(
  channel: MessagingChannel,
  record: Record<string, unknown>,
): Promise<void> {
  const id = checkedChannel(channel);
  return sealedPut("messaging", id, JSON.stringify(record)).then((put) =>
    writeBatch("messaging", [put]),
  );
}
