// The one-time import of the records older versions kept (see seedSources.ts): at
// the first start of this version they become rows, in one batch together with the
// marker row, so a second start imports nothing and a failed one imports nothing.

import { isDayText } from "./calendar";
import { devicePut, machineId, readDeviceRow } from "./deviceIdentity";
import { adoptDeviceId, currentDeviceId, descrambleDeviceId, devicePassphrase } from "./passphrase";
import { queuedWrite } from "./recordIo";
import { createdOf, isPlainObject, listPuts, type ListKind } from "./recordPlaces";
import { recordRows } from "./rowStore";
import { RowConflict, type RecordKind, type RowWrite } from "./rows";
import { fallbackPassphrase } from "./secrets";
import {
  OLD_KEYS,
  OLD_MESSAGING_KEYS,
  OLD_SERIAL_PREFIX,
  oldLocalValues,
  seedFileValues,
} from "./seedSources";
import { serialCount } from "./tickets";
import { isSealedRecord } from "./sealedRecord";
import { openBody, openEnvelopeWith, sealBody } from "./values";

export const SEED_IMPORT_ID = "seed-import";

export type SeedImportOutcome =
  | { state: "imported"; records: number }
  /** The marker row is there: this or another window imported before. */
  | { state: "done before" }
  /** The database file could not be read now; the next start tries again. */
  | { state: "postponed"; reason: string };

const SINGLE_RECORDS: [RecordKind, string, string][] = [
  ["settings", "local", OLD_KEYS.settings],
  ["credentials", "admin", OLD_KEYS.credentials],
  ["token", "admin", OLD_KEYS.token],
  ["messaging", "email", OLD_MESSAGING_KEYS.email],
  ["messaging", "sms", OLD_MESSAGING_KEYS.sms],
  ["messaging", "whatsapp", OLD_MESSAGING_KEYS.whatsapp],
];

const LISTS: [ListKind, string][] = [
  ["transaction", OLD_KEYS.transactions],
  ["commission", OLD_KEYS.commissions],
  ["expense", OLD_KEYS.expenses],
];

function parsed(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The plain text of an old value: an envelope under one of the passphrases, or plain JSON. */
function plainOf(stored: string | undefined, openers: readonly string[]): string | null {
  if (!stored) return null;
  const opened = openEnvelopeWith(stored, openers);
  if (opened !== null) return opened || null;
  return parsed(stored) === undefined ? null : stored;
}

async function rowExists(kind: RecordKind, id: string): Promise<boolean> {
  return (await recordRows().read(kind, id)) !== null;
}

async function storedSerials(openers: readonly string[]) {
  const serials = new Map<string, { body: string; count: number }>();
  let cursor = "";
  for (;;) {
    const page = await recordRows().query({ kind: "serial", cursor, limit: 1000 });
    for (const row of page.rows) {
      const count = serialCount(
        isSealedRecord(row.body)
          ? await openBody("serial", row.id, row.body)
          : openEnvelopeWith(row.body, openers),
      );
      serials.set(row.id, { body: row.body, count });
    }
    if (page.next === null) return serials;
    cursor = page.next;
  }
}

async function oldValues(): Promise<Map<string, string>> {
  const fileValues = await seedFileValues();
  // The local storage was the working copy: its value wins over the file's.
  return new Map([...fileValues, ...oldLocalValues()]);
}

/** Imports the old records once; see the file's head. */
export async function importSeedData(now: Date = new Date()): Promise<SeedImportOutcome> {
  if (await rowExists("meta", SEED_IMPORT_ID)) return { state: "done before" };
  let values: Map<string, string>;
  try {
    values = await oldValues();
  } catch (error) {
    const reason = typeof error === "string" ? error : String(error);
    console.warn("[import] the database file of the older version could not be read:", reason);
    return { state: "postponed", reason };
  }

  const device = await readDeviceRow();
  const seedDeviceId = descrambleDeviceId(values.get(OLD_KEYS.device) ?? "");
  // Under the host the machine's identifier is the one in force once the start is over:
  // records sealed under it stay readable even when the old data came from another computer.
  const machine = await machineId();
  const sealingId = machine || device.id || seedDeviceId;
  const openers = [machine, currentDeviceId(), device.id, seedDeviceId]
    .filter((id) => id !== "")
    .map(devicePassphrase)
    .concat(fallbackPassphrase);
  // Imported records are sealed under the data key, as every new row is.
  const put = async (kind: RecordKind, id: string, plain: string, extra: Partial<RowWrite> = {}) =>
    ({
      op: "put",
      kind,
      id,
      day: "",
      created: "",
      body: await sealBody(kind, id, plain),
      ...extra,
    }) as RowWrite;

  const writes: RowWrite[] = [];
  if (!device.id && seedDeviceId) writes.push(devicePut(seedDeviceId, device.body));

  for (const [kind, id, key] of SINGLE_RECORDS) {
    const plain = plainOf(values.get(key), openers);
    if (plain === null || (await rowExists(kind, id))) continue;
    const record = parsed(plain);
    const created = isPlainObject(record) ? createdOf(record) : "";
    writes.push(await put(kind, id, plain, { created }));
  }

  const serials = await storedSerials(openers);
  for (const [key, stored] of values) {
    if (!key.startsWith(OLD_SERIAL_PREFIX)) continue;
    const serialId = key.slice(OLD_SERIAL_PREFIX.length);
    const count = serialCount(plainOf(stored, openers));
    const existing = serials.get(serialId);
    // Numbers already handed out stay used: the larger count wins.
    if (count === 0 || (existing && existing.count >= count)) continue;
    const day = `${serialId.slice(0, 4)}-${serialId.slice(4, 6)}-${serialId.slice(6, 8)}`;
    writes.push(
      await put("serial", serialId, String(count), {
        day: isDayText(day) ? day : "",
        expect: existing?.body ?? null,
      }),
    );
  }

  for (const [kind, key] of LISTS) {
    const plain = plainOf(values.get(key), openers);
    const list = plain === null ? undefined : parsed(plain);
    if (Array.isArray(list)) writes.push(...(await listPuts(kind, list, sealBody)));
  }

  const records = writes.length;
  const marker = JSON.stringify({ imported_at: now.toISOString(), records });
  writes.push(
    await put("meta", SEED_IMPORT_ID, marker, { created: now.toISOString(), expect: null }),
  );

  try {
    await queuedWrite(undefined, (rows) => rows.write(writes));
  } catch (error) {
    if (error instanceof RowConflict && (await rowExists("meta", SEED_IMPORT_ID))) {
      return { state: "done before" };
    }
    throw error;
  }
  // What was just sealed reads back at once, before the start settles the identity.
  if (sealingId) adoptDeviceId(sealingId);
  return { state: "imported", records };
}
