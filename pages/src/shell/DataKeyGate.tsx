import type { ComponentChildren } from "preact";
import { useContext, useEffect, useState } from "preact/hooks";
import type { DataKeyState } from "../platform";
import { RecoveryKeyDialog } from "../frame/RecoveryKeyDialog";
import { startDataKey } from "../store";
import { FolderChoiceOpen } from "./folderChoice";
import { LockedRecords } from "./LockedRecords";
import "./data-key-gate.css";

/** A start that answers sooner shows nothing at all, rather than a flash of words. */
export const OPENING_NOTE_MS = 300;

type Opening =
  | { state: "waiting" }
  | { state: "locked"; notice: string }
  | { state: "open"; showRecoveryKey: boolean };

function openingOf(found: DataKeyState): Opening {
  return found.state === "locked"
    ? { state: "locked", notice: found.notice }
    : { state: "open", showRecoveryKey: found.made && found.storage !== "browser" };
}

/**
 * Opens the venue's data key before the record store opens, since every record is sealed
 * under it. Where the key is not on this computer, the recovery key opens the records; a key
 * made at this start is shown once, over the app.
 */
export function DataKeyGate({ children }: { children: ComponentChildren }) {
  const [opening, setOpening] = useState<Opening>({ state: "waiting" });
  const [slow, setSlow] = useState(false);
  const choosingFolders = useContext(FolderChoiceOpen);

  useEffect(() => {
    let live = true;
    const timer = window.setTimeout(() => live && setSlow(true), OPENING_NOTE_MS);
    startDataKey().then(
      (found) => live && setOpening(openingOf(found)),
      (error: unknown) => {
        // A damaged database may be why: the record store's own start names it and offers a
        // backup, which it can only do if the app goes on.
        console.warn("[start] the data key could not be opened", error);
        if (live) setOpening({ state: "open", showRecoveryKey: false });
      },
    );
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, []);

  if (opening.state === "waiting") {
    return slow ? (
      <p class="records-opening" role="status">
        Opening the records… If the keyring asks for its password, answer its window: the records
        open with the key it keeps.
      </p>
    ) : null;
  }
  if (opening.state === "locked") {
    return (
      <LockedRecords notice={opening.notice} onOpened={(found) => setOpening(openingOf(found))} />
    );
  }
  return (
    <>
      {children}
      {opening.showRecoveryKey && !choosingFolders && (
        <RecoveryKeyDialog onClose={() => setOpening({ state: "open", showRecoveryKey: false })} />
      )}
    </>
  );
}
