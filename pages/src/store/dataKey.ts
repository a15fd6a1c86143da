// The venue's data key in this page: taken from the platform once at start (the host's
// keyring, or a plain browser's own key), held in memory only, and the key every record is
// sealed under from then on. Until it is taken, nothing can be sealed: a record is never
// written under a weaker key because the real one was late.

import type { DataKeyState } from "../platform";
import { platform } from "../platform";

let adopted: CryptoKey | null = null;
let lastState: DataKeyState | null = null;

/** The key records are sealed and opened under; null while the records are locked. */
export function currentDataKey(): CryptoKey | null {
  return adopted;
}

/** Makes the key the one records are sealed under (null: none; tests and report workers). */
export function adoptDataKey(key: CryptoKey | null): void {
  adopted = key;
}

/** The key, or an error that says the records are locked and what opens them. */
export function requireDataKey(): CryptoKey {
  if (adopted) return adopted;
  throw new Error(
    "The records are locked: the data key is not open in this window. Type the recovery key " +
      "on the start screen, or restart ZUVO Duzov.",
  );
}

function adoptState(state: DataKeyState): DataKeyState {
  lastState = state;
  adopted = state.state === "ready" ? state.key : null;
  return state;
}

/** Finds the key (or makes it at the first start) and adopts it when the records open. */
export async function startDataKey(): Promise<DataKeyState> {
  return adoptState(await platform().dataKeys.start());
}

/** Takes the key from a typed recovery key; rejects with the reason when it does not fit. */
export async function recoverDataKey(recoveryKey: string): Promise<DataKeyState> {
  return adoptState(await platform().dataKeys.recover(recoveryKey));
}

/** The recovery key's text for a signed-in admin; null where the key cannot be shown. */
export function recoveryKeyText(): Promise<string | null> {
  return platform().dataKeys.recoveryText();
}

/** What the last start or recovery found; null before the first. */
export function dataKeyState(): DataKeyState | null {
  return lastState;
}
