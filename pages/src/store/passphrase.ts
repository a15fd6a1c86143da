// Which passphrase the records are sealed under: the device passphrase once the
// device identifier is known (read from the device row at start-up), the fallback
// passphrase before that. Kept in memory so every seal and open stays synchronous.

import { utf8ToBytes } from "@noble/hashes/utils.js";
import { base64ToBytes, bytesToBase64 } from "./base64";
import { deviceIdScrambleKey, devicePassphrasePrefix, fallbackPassphrase } from "./secrets";

const scrambleBytes = utf8ToBytes(deviceIdScrambleKey);
// A leading byte-order mark is part of the identifier, not a marker to drop.
const lenientUtf8 = new TextDecoder("utf-8", { ignoreBOM: true });

let knownDeviceId = "";

function xorWithKey(bytes: Uint8Array): Uint8Array {
  return bytes.map((byte, i) => byte ^ scrambleBytes[i % scrambleBytes.length]!);
}

/** The stored form of a device identifier. */
export function scrambleDeviceId(text: string): string {
  return bytesToBase64(xorWithKey(utf8ToBytes(text)));
}

/** The identifier behind a stored form; "" when the text is not Base64. */
export function descrambleDeviceId(text: string): string {
  const bytes = base64ToBytes(text);
  return bytes ? lenientUtf8.decode(xorWithKey(bytes)) : "";
}

export function devicePassphrase(deviceId: string): string {
  return devicePassphrasePrefix + deviceId.replaceAll("-", "").slice(0, 24);
}

/** The identifier the store seals under now; "" while none is known. */
export function currentDeviceId(): string {
  return knownDeviceId;
}

/** Makes the identifier the one records are sealed under from now on ("" for none). */
export function adoptDeviceId(id: string): void {
  knownDeviceId = id;
}

/** The passphrase in force now. */
export function storePassphrase(): string {
  return knownDeviceId ? devicePassphrase(knownDeviceId) : fallbackPassphrase;
}

export { fallbackPassphrase };
