// Opening sealed tickets in another thread (a report's worker): the page hands over
// what the passphrase is made from, the thread adopts it and opens the bodies it gets.
// Only the store's own code there ever makes the passphrase.

import { openRecord, openRecordNatively } from "./openRecord";
import { adoptDeviceId, currentDeviceId } from "./passphrase";
import type { Transaction } from "./types";

/** What another thread needs to open the records: the identifier the passphrase comes from. */
export interface RecordOpener {
  readonly deviceId: string;
}

export function recordOpener(): RecordOpener {
  return { deviceId: currentDeviceId() };
}

/** Makes this thread open records as the page that handed over the opener does. */
export function adoptRecordOpener(opener: RecordOpener): void {
  adoptDeviceId(opener.deviceId);
}

/** The tickets of sealed bodies, in order; bodies that do not open here are passed over. */
export function openTickets(bodies: readonly string[]): Transaction[] {
  const tickets: Transaction[] = [];
  for (const body of bodies) {
    const ticket = openRecord<Transaction>(body);
    if (ticket !== null) tickets.push(ticket);
  }
  return tickets;
}

/**
 * openTickets with the AES done by the platform's Web Crypto where there is one (a
 * worker of the web view has it): a year's report opens every ticket of the year.
 */
export async function openTicketsNatively(bodies: readonly string[]): Promise<Transaction[]> {
  const subtle = globalThis.crypto?.subtle as SubtleCrypto | undefined;
  if (!subtle) return openTickets(bodies);
  const opened = await Promise.all(
    bodies.map((body) => openRecordNatively<Transaction>(body, subtle)),
  );
  return opened.filter((ticket): ticket is Transaction => ticket !== null);
}
