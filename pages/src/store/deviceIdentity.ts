// The device identifier behind the record passphrase: the machine's own under the
// host, a random one kept for good in a plain browser. It lives in the device row
// (scrambled, not an envelope) and, once settled, in memory.

import { platform } from "../platform";
import { queuedWrite } from "./recordIo";
import { recordRows } from "./rowStore";
import { RowConflict, type RowWrite } from "./rows";
import { adoptDeviceId, descrambleDeviceId, scrambleDeviceId } from "./passphrase";

export const DEVICE_ROW_ID = "mid";

/** The put of the device row for an identifier. */
export function devicePut(id: string, expect?: string | null): RowWrite {
  const write: RowWrite = {
    op: "put",
    kind: "device",
    id: DEVICE_ROW_ID,
    day: "",
    created: new Date().toISOString(),
    body: scrambleDeviceId(id),
  };
  if (expect !== undefined) write.expect = expect;
  return write;
}

/** The stored row's body and the identifier it holds ("" for none or a broken one). */
export async function readDeviceRow(): Promise<{ body: string | null; id: string }> {
  const body = await recordRows().read("device", DEVICE_ROW_ID);
  return { body, id: body ? descrambleDeviceId(body) : "" };
}

/** The machine's identifier from the platform; "" when it has none or cannot give it. */
export async function machineId(): Promise<string> {
  try {
    return await platform().machineId();
  } catch (error) {
    console.warn("Could not read the machine identifier; using the stored one:", error);
    return "";
  }
}

/**
 * Start-up step, after the import and before any screen reads the store: settles
 * the identifier, stores it in the device row when that differs, and keeps it in
 * memory for every seal and open from now on.
 */
export async function ensureDeviceIdentity(): Promise<string> {
  const stored = await readDeviceRow();
  const machine = await machineId();
  if (machine) {
    adoptDeviceId(machine);
    if (machine !== stored.id) {
      await queuedWrite("device", (rows) => rows.write([devicePut(machine)]));
    }
    return machine;
  }
  if (stored.id) {
    adoptDeviceId(stored.id);
    return stored.id;
  }
  const fresh = crypto.randomUUID().toLowerCase();
  try {
    await queuedWrite("device", (rows) => rows.write([devicePut(fresh, stored.body)]));
  } catch (error) {
    // Another window stored one first: that one holds for every window.
    if (!(error instanceof RowConflict)) throw error;
    const winner = await readDeviceRow();
    if (!winner.id) throw error;
    adoptDeviceId(winner.id);
    return winner.id;
  }
  adoptDeviceId(fresh);
  return fresh;
}
