import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import { ensureDeviceIdentity, restoreFromMirror } from "../store";

/**
 * Fills the record store from its mirror and settles the device passphrase before
 * any screen reads a record. Shows nothing until both steps are over; a failure of
 * either still lets the page show with what the storage holds.
 */
export function RestoreGate({ children }: { children: ComponentChildren }) {
  const [done, setDone] = useState(false);

  useEffect(() => {
    let live = true;
    (async () => {
      try {
        await restoreFromMirror();
      } catch (error) {
        console.warn("[restore] the records could not be restored from the mirror", error);
      }
      try {
        await ensureDeviceIdentity();
      } catch (error) {
        console.warn("[restore] the device identity could not be settled", error);
      }
      if (live) setDone(true);
    })();
    return () => {
      live = false;
    };
  }, []);

  return done ? <>{children}</> : null;
}
