import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import {
  counterCode,
  openRecordStore,
  restoreBackup,
  rewriteOlderRows,
  type RecordStoreOpening,
} from "../store";
import { DamagedDatabaseNotice } from "./DamagedDatabaseNotice";

interface Props {
  children: ComponentChildren;
  /** What a successful restore does next; the page reloads unless told otherwise. */
  reloadPage?: () => void;
}

/**
 * Opens the record store (the one-time import and the device passphrase included)
 * before any screen reads a record. Shows nothing until then; a damaged database
 * shows the notice instead of the page.
 */
export function RestoreGate({ children, reloadPage = () => window.location.reload() }: Props) {
  const [opening, setOpening] = useState<RecordStoreOpening | null>(null);

  useEffect(() => {
    let live = true;
    openRecordStore().then(
      (result) => {
        if (result.state === "ready") {
          // Older rows move under the data key while the counter sells.
          rewriteOlderRows().catch((error: unknown) =>
            console.warn("[start] older rows were not sealed again under the data key", error),
          );
          // Asked now, so that the first ticket waits on no one; a failure is asked again then.
          counterCode().catch((error: unknown) =>
            console.warn("[start] this counter's place in a venue could not be read", error),
          );
        }
        if (live) setOpening(result);
      },
      (error: unknown) => {
        console.warn("[start] the record store could not be opened", error);
        if (live) setOpening({ state: "ready" });
      },
    );
    return () => {
      live = false;
    };
  }, []);

  if (opening === null) return null;
  if (opening.state === "damaged") {
    return (
      <DamagedDatabaseNotice
        file={opening.file}
        reason={opening.reason}
        backup={opening.backup}
        onRestore={restoreBackup}
        onRestored={reloadPage}
      />
    );
  }
  return <>{children}</>;
}
