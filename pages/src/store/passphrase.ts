// Which passphrase the records are sealed under: the device passphrase once a
// device identifier is stored, the fallback passphrase before that.

import { utf8ToBytes } from "@noble/hashes/utils.js";
import { base64ToBytes, bytesToBase64 } from "./base64";
import { deviceIdScrambleKey, devicePassphrasePrefix, fallbackPassphrase } from "./secrets";
import { localArea } from "./storage";

export const DEVICE_ID_KEY = "zq__device_mid";

const scrambleBytes = utf8ToBytes(deviceIdScrambleKey);
// A leading byte-order mark is part of the identifier, not a marker to drop.
const lenientUtf8 = new TextDecoder("utf-8", { ignoreBOM: true });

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

/** The identifier stored on this device, or "" when there is none. */
export function storedDeviceId(): string {
  const stored = localArea().getItem(DEVICE_ID_KEY);
  return stored ? descrambleDeviceId(stored) : "";
}

/** The passphrase in force now, worked out afresh on every call. */
export function storePassphrase(): string {
  const id = storedDeviceId();
  return id ? devicePassphrase(id) : fallbackPassphrase;
}

export { fallbackPassphrase };
