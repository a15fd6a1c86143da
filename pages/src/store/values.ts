// Record values as envelopes: "ZQ1:" + plain text, sealed under the store passphrase.

import { openWithPassphrase, sealWithPassphrase } from "./envelope";
import { scheduleMirror } from "./mirror";
import { fallbackPassphrase, storePassphrase } from "./passphrase";
import { localArea, setRecordText } from "./storage";

const TAG = "ZQ1:";
export const CHANGE_EVENT = "zq-storage-change";

export function encryptEnvelope(text: string): string {
  return sealWithPassphrase(TAG + text, storePassphrase());
}

/** The plain text of an envelope under the device or the fallback passphrase, or null. */
export function decryptEnvelope(text: string): string | null {
  const current = storePassphrase();
  const candidates =
    current === fallbackPassphrase ? [fallbackPassphrase] : [current, fallbackPassphrase];
  for (const passphrase of candidates) {
    const plain = openWithPassphrase(text, passphrase);
    if (plain !== null && plain.startsWith(TAG)) return plain.slice(TAG.length);
  }
  return null;
}

function isJson(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

/** The plain text under a key, or null when it is absent, empty or unreadable. */
export function readValue(key: string): string | null {
  const stored = localArea().getItem(key);
  if (!stored) return null;
  const plain = decryptEnvelope(stored);
  if (plain !== null) return plain;
  if (!isJson(stored)) return null;
  // A value from before encryption: seal it in place, quietly. If the area is too
  // full for the larger envelope, it stays plain and is sealed at a later read.
  try {
    setRecordText(key, encryptEnvelope(stored));
  } catch {
    /* still readable as it is */
  }
  return stored;
}

/** Stores the envelope of the text, schedules the mirror and announces the change. */
export function writeValue(key: string, text: string): void {
  setRecordText(key, encryptEnvelope(text));
  scheduleMirror();
  emitChange(key);
}

/** Removes a record key and schedules the mirror; the caller announces the change. */
export function removeValue(key: string): void {
  localArea().removeItem(key);
  scheduleMirror();
}

const detachedEvents = new EventTarget();

function pageEvents(): EventTarget {
  return typeof window === "undefined" ? detachedEvents : window;
}

export function emitChange(key?: string): void {
  pageEvents().dispatchEvent(
    new CustomEvent(CHANGE_EVENT, { detail: key === undefined ? {} : { key } }),
  );
}

/** Calls the listener after every change; returns the function that stops it. */
export function subscribeToChanges(listener: () => void): () => void {
  const target = pageEvents();
  const handler = () => listener();
  target.addEventListener(CHANGE_EVENT, handler);
  return () => target.removeEventListener(CHANGE_EVENT, handler);
}
