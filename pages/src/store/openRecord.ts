// A record out of a row's sealed body. Kept apart from the row store, so a report
// built in another thread opens the tickets it is handed without the store's rows.

import type { OpenedRow } from "./rows";
import { openBody } from "./values";

export function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The record a row's body holds; null when it does not open here or is not a JSON object. */
export async function openRecord<T>(kind: string, id: string, body: string): Promise<T | null> {
  return recordOf<T>(await openBody(kind, id, body));
}

/** The record of a row the storage opened, or opens it here when it came back sealed. */
export async function openRow<T>(
  kind: string,
  row: Pick<OpenedRow, "id"> & ({ text: string } | { body: string }),
): Promise<T | null> {
  return "text" in row ? recordOf<T>(row.text) : openRecord<T>(kind, row.id, row.body);
}

function recordOf<T>(text: string | null): T | null {
  const record = text === null ? undefined : parseJson(text);
  return typeof record === "object" && record !== null && !Array.isArray(record)
    ? (record as T)
    : null;
}
