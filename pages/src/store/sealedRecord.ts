// A record sealed under the venue's data key: AES-256-GCM with a fresh random 96-bit nonce
// for each seal and the row's kind and id bound in as associated data, so that a body moved
// to another row no longer opens. The text is "ZK1:" + Base64(nonce || ciphertext || tag), the
// same as the host's. The platform's Web Crypto does the work: natively, and with a key that
// no script can read out.

import { base64ToBytes, bytesToBase64 } from "./base64";

export const SEALED_RECORD_PREFIX = "ZK1:";

const NONCE_BYTES = 12;
const TAG_BYTES = 16;
const utf8 = new TextEncoder();
const strictUtf8 = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });

function subtle(): SubtleCrypto {
  const found = globalThis.crypto?.subtle as SubtleCrypto | undefined;
  if (!found) throw new Error("This page has no Web Crypto: the records cannot be sealed here.");
  return found;
}

/** The associated data of a row: its kind, a NUL, its id. */
function rowContext(kind: string, id: string): Uint8Array<ArrayBuffer> {
  const kindBytes = utf8.encode(kind);
  const idBytes = utf8.encode(id);
  const context = new Uint8Array(kindBytes.length + 1 + idBytes.length);
  context.set(kindBytes, 0);
  context.set(idBytes, kindBytes.length + 1);
  return context;
}

/** The data key out of its Base64 (the host's answer), as a key no script can read out again. */
export async function importDataKey(base64: string): Promise<CryptoKey> {
  const raw = base64ToBytes(base64);
  if (!raw || raw.length !== 32) {
    throw new Error("The data key the host gave is not 32 bytes of Base64.");
  }
  try {
    return await subtle().importKey("raw", raw as Uint8Array<ArrayBuffer>, "AES-GCM", false, [
      "encrypt",
      "decrypt",
    ]);
  } finally {
    raw.fill(0);
  }
}

/** A new random data key that never leaves Web Crypto (a plain browser's). */
export function generateDataKey(): Promise<CryptoKey> {
  return subtle().generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"]);
}

export function isSealedRecord(body: string): boolean {
  return body.startsWith(SEALED_RECORD_PREFIX);
}

export async function sealRecord(
  key: CryptoKey,
  kind: string,
  id: string,
  plaintext: string,
): Promise<string> {
  const nonce = crypto.getRandomValues(new Uint8Array(NONCE_BYTES));
  const sealed = await subtle().encrypt(
    { name: "AES-GCM", iv: nonce, additionalData: rowContext(kind, id), tagLength: 128 },
    key,
    utf8.encode(plaintext),
  );
  const packed = new Uint8Array(NONCE_BYTES + sealed.byteLength);
  packed.set(nonce, 0);
  packed.set(new Uint8Array(sealed), NONCE_BYTES);
  return SEALED_RECORD_PREFIX + bytesToBase64(packed);
}

/**
 * The plain text of a sealed record, or null when the text is not one, is cut short, was
 * changed, belongs to another row or was sealed under another key.
 */
export async function openSealedRecord(
  key: CryptoKey,
  kind: string,
  id: string,
  sealed: string,
): Promise<string | null> {
  if (!isSealedRecord(sealed)) return null;
  const packed = base64ToBytes(sealed.slice(SEALED_RECORD_PREFIX.length));
  if (!packed || packed.length < NONCE_BYTES + TAG_BYTES) return null;
  const bytes = packed as Uint8Array<ArrayBuffer>;
  try {
    const plain = await subtle().decrypt(
      {
        name: "AES-GCM",
        iv: bytes.subarray(0, NONCE_BYTES),
        additionalData: rowContext(kind, id),
        tagLength: 128,
      },
      key,
      bytes.subarray(NONCE_BYTES),
    );
    return strictUtf8.decode(plain);
  } catch {
    return null;
  }
}
