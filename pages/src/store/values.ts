// Record values as envelopes: "ZQ1:" + plain text, sealed under the store passphrase.

import { openWithPassphrase, sealWithPassphrase } from "./envelope";
import { fallbackPassphrase, storePassphrase } from "./passphrase";

const TAG = "ZQ1:";

export function encryptEnvelope(text: string): string {
  return sealWithPassphrase(TAG + text, storePassphrase());
}

/** The envelope of the text under a passphrase the caller names (the import's). */
export function encryptEnvelopeWith(text: string, passphrase: string): string {
  return sealWithPassphrase(TAG + text, passphrase);
}

/** The plain text of an envelope under the first passphrase that opens it, or null. */
export function openEnvelopeWith(text: string, passphrases: readonly string[]): string | null {
  for (const passphrase of new Set(passphrases)) {
    const plain = openWithPassphrase(text, passphrase);
    if (plain !== null && plain.startsWith(TAG)) return plain.slice(TAG.length);
  }
  return null;
}

/** The plain text of an envelope under the device or the fallback passphrase, or null. */
export function decryptEnvelope(text: string): string | null {
  return openEnvelopeWith(text, [storePassphrase(), fallbackPassphrase]);
}
