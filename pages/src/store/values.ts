// Record values as envelopes: "ZQ1:" + plain text, sealed under the store passphrase.

import { openWithPassphrase, openWithPassphraseNatively, sealWithPassphrase } from "./envelope";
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
    const plain = untagged(openWithPassphrase(text, passphrase));
    if (plain !== null) return plain;
  }
  return null;
}

/** The text after the envelope's tag; null when there is no text or no tag. */
function untagged(plain: string | null): string | null {
  return plain !== null && plain.startsWith(TAG) ? plain.slice(TAG.length) : null;
}

/** The plain text of an envelope under the device or the fallback passphrase, or null. */
export function decryptEnvelope(text: string): string | null {
  return openEnvelopeWith(text, [storePassphrase(), fallbackPassphrase]);
}

/** decryptEnvelope with the platform's Web Crypto doing the AES (envelope.ts). */
export async function decryptEnvelopeNatively(
  text: string,
  subtle: SubtleCrypto,
): Promise<string | null> {
  for (const passphrase of new Set([storePassphrase(), fallbackPassphrase])) {
    const plain = untagged(await openWithPassphraseNatively(text, passphrase, subtle));
    if (plain !== null) return plain;
  }
  return null;
}
