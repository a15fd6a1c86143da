// The device identifier behind the record passphrase: the machine's own under the
// host, a random one kept for good in a plain browser.

import { hasHost, invokeHost } from "./bridge";
import { flushMirror, scheduleMirror } from "./mirror";
import { DEVICE_ID_KEY, scrambleDeviceId, storedDeviceId } from "./passphrase";
import { setRecordText } from "./storage";

/** Start-up step, after the restore from the mirror and before any screen reads the store. */
export async function ensureDeviceIdentity(): Promise<string> {
  if (hasHost()) {
    try {
      const machineId = await invokeHost("get_machine_id");
      if (typeof machineId === "string" && machineId !== "") {
        setRecordText(DEVICE_ID_KEY, scrambleDeviceId(machineId));
        scheduleMirror();
        return machineId;
      }
    } catch (error) {
      console.warn("Could not read the machine identifier; using the stored one:", error);
    }
  }
  const stored = storedDeviceId();
  if (stored) return stored;
  const fresh = crypto.randomUUID().toLowerCase();
  setRecordText(DEVICE_ID_KEY, scrambleDeviceId(fresh));
  await flushMirror();
  return fresh;
}
