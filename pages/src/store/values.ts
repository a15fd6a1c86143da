// Record values. New ones are sealed under the venue's data key and bound to their row
// (sealedRecord.ts). Older ones are envelopes, "ZQ1:" + plain text sealed under a passphrase:
// they keep opening, and are written again under the key as they are rewritten.

import { currentDataKey, requireDataKey } from "./dataKey";
import { openWithPassphrase, openWithPassphraseNatively, sealWithPassphrase } from "./envelope";
import { fallbackPassphrase, storePassphrase } from "./passphrase";
import { isSealedRecord, openSealedRecord, sealRecord } from "./sealedRecord";

const TAG = "ZQ1:";

/** The body a row's plain text is stored as: sealed under the data key, bound to the row. */
export function sealBody(kind: string, id: string, text: string): Promise<string> {
  return sealRecord(requireDataKey(), kind, id, text);
}

/**
 * The plain text of a row's body, or null when it does not open here: a record sealed under
 * another key or for another row, or an envelope under no passphrase of this machine.
 */
export async function openBody(kind: string, id: string, body: string): Promise<string | null> {
  if (isSealedRecord(body)) {
    const key = currentDataKey();
    return key ? openSealedRecord(key, kind, id, body) : null;
  }
  const subtle = globalThis.crypto?.subtle as SubtleCrypto | undefined;
  return subtle ? decryptEnvelopeNatively(body, subtle) : decryptEnvelope(body);
}

/** An older envelope of the text under the store passphrase (tests of older rows). */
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
