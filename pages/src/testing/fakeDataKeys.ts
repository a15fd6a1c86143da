// A keeper of the data key for screens under test: there is no host in the unit suite, so the
// key is a fresh Web Crypto key, and a recovery key is taken when it matches, as the host
// reads one (case, spaces and dashes aside).

import type { DataKeyState, DataKeys, Platform, Printing } from "../platform";
import { setPlatform } from "../platform";
import { createBrowserPlatform } from "../platform/browserPlatform";

export const RECOVERY_KEY = "7K2M-Q9XD-H4TB-0RWE-5NCF-JP8A-3VGZ-6YKS-1MQD-8TRB-2HXC-4FWN-9PZE-0AGK";
export const REFUSAL = "This recovery key does not fit: check the fourth group.";

type Ready = Extract<DataKeyState, { state: "ready" }>;

export function makeDataKey(): Promise<CryptoKey> {
  return crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"]);
}

export async function readyState(fields: Partial<Omit<Ready, "state">> = {}): Promise<Ready> {
  return {
    state: "ready",
    key: fields.key ?? (await makeDataKey()),
    made: false,
    storage: "keyring",
    where: "login keyring",
    notice: "",
    ...fields,
  };
}

const plain = (text: string) => text.replace(/[\s-]/g, "").toUpperCase();

export interface FakeDataKeys extends DataKeys {
  /** Every recovery key typed, in order. */
  typed: string[];
  /** The key a fitting recovery key opens. */
  opened: Ready;
}

export function fakeDataKeys(options: {
  start: DataKeyState | Error;
  opened: Ready;
  recoveryText?: string | null;
}): FakeDataKeys {
  const typed: string[] = [];
  return {
    typed,
    opened: options.opened,
    start: () =>
      options.start instanceof Error
        ? Promise.reject(options.start)
        : Promise.resolve(options.start),
    recover(recoveryKey) {
      typed.push(recoveryKey);
      return plain(recoveryKey) === plain(RECOVERY_KEY)
        ? Promise.resolve(options.opened)
        : Promise.reject(new Error(REFUSAL));
    },
    recoveryText: () =>
      Promise.resolve(options.recoveryText === undefined ? RECOVERY_KEY : options.recoveryText),
  };
}

/** A plain browser's platform with this keeper of the key and, if given, this printing. */
export function setPlatformWith(dataKeys: DataKeys, printing?: Printing): Platform {
  const base = createBrowserPlatform();
  const chosen = { ...base, dataKeys, printing: printing ?? base.printing };
  setPlatform(chosen);
  return chosen;
}
