// Opening sealed tickets in another thread (a report's worker): the page hands over the data
// key (a Web Crypto key crosses to a worker without ever being readable) and what the older
// rows' passphrase is made from; the thread adopts both and opens the rows it gets.

import { adoptDataKey, currentDataKey } from "./dataKey";
import { openRow } from "./openRecord";
import { adoptDeviceId, currentDeviceId } from "./passphrase";
import type { Transaction } from "./types";

/** What another thread needs to open the records. */
export interface RecordOpener {
  readonly key: CryptoKey | null;
  /** The identifier the older rows' passphrase comes from. */
  readonly deviceId: string;
}

/**
 * A ticket's row as the storage gave it: opened by the host (`text`), or sealed (`body`, to
 * which its id is bound) for this thread to open.
 */
export type TicketRow = { id: string } & ({ text: string } | { body: string });

export function recordOpener(): RecordOpener {
  return { key: currentDataKey(), deviceId: currentDeviceId() };
}

/** Makes this thread open records as the page that handed over the opener does. */
export function adoptRecordOpener(opener: RecordOpener): void {
  adoptDataKey(opener.key);
  adoptDeviceId(opener.deviceId);
}

/** The tickets of the rows, in order; rows that do not open here are passed over. */
export async function openTickets(rows: readonly TicketRow[]): Promise<Transaction[]> {
  const opened = await Promise.all(rows.map((row) => openRow<Transaction>("transaction", row)));
  return opened.filter((ticket): ticket is Transaction => ticket !== null);
}
