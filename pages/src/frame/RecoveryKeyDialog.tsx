import { KeyRound, Printer, TriangleAlert } from "lucide-preact";
import { Fragment } from "preact";
import { createPortal } from "preact/compat";
import { useEffect, useState } from "preact/hooks";
import { errorText } from "./errorText";
import { Modal } from "./Modal";
import { recoveryKeyText } from "../store";
import { printNoteOf, printRecoveryKeySheet, type PrintNote } from "./recoveryKeyPrint";
import "./recovery-key-dialog.css";

interface Props {
  onClose: () => void;
  /**
   * Escape closes: for an admin who asked to see the key. At the first start it does not,
   * so a key shown once is not lost to a stray key press.
   */
  escapeCloses?: boolean;
}

type Reading =
  | { state: "reading" }
  | { state: "shown"; text: string }
  | { state: "browser" }
  | { state: "failed"; reason: string };

/** Breaks only between the key's groups, so a wrapped line is never half a group. */
function KeyGroups({ text }: { text: string }) {
  const groups = text.split("-");
  return (
    <>
      {groups.map((group, i) => (
        <Fragment key={i}>
          {group}
          {i < groups.length - 1 && (
            <>
              -<wbr />
            </>
          )}
        </Fragment>
      ))}
    </>
  );
}

/** "Your recovery key": the key to write down or print, the one way to open the records elsewhere. */
export function RecoveryKeyDialog({ onClose, escapeCloses = false }: Props) {
  const [reading, setReading] = useState<Reading>({ state: "reading" });
  const [printing, setPrinting] = useState(false);
  const [note, setNote] = useState<PrintNote | null>(null);

  useEffect(() => {
    let live = true;
    recoveryKeyText().then(
      (text) => live && setReading(text === null ? { state: "browser" } : { state: "shown", text }),
      (error: unknown) => live && setReading({ state: "failed", reason: errorText(error) }),
    );
    return () => {
      live = false;
    };
  }, []);

  const print = async () => {
    setPrinting(true);
    setNote(null);
    const outcome = await printRecoveryKeySheet();
    setPrinting(false);
    setNote(printNoteOf(outcome));
  };

  return (
    <Modal
      labelledBy="recovery-key-title"
      describedBy="recovery-key-about"
      shade={0.6}
      onEscape={escapeCloses ? onClose : undefined}
    >
      <span class="admin-modal-icon recovery-key-icon" aria-hidden="true">
        <KeyRound size={22} />
      </span>
      <h2 id="recovery-key-title">Your recovery key</h2>
      {reading.state === "reading" && <p class="admin-modal-text">Reading the recovery key…</p>}
      {reading.state === "shown" && (
        <>
          <p class="recovery-key-text">
            <KeyGroups text={reading.text} />
          </p>
          <p id="recovery-key-about" class="admin-modal-text">
            Write it down or print it and keep it away from this computer. With it, a backup or a
            copied data folder opens on another computer; without it, nothing opens there. It is
            shown again only to a signed-in admin, in Admin → Backup.
          </p>
        </>
      )}
      {reading.state === "browser" && (
        <p id="recovery-key-about" class="admin-modal-text">
          No recovery key can be shown in a plain browser: the browser keeps the data key and will
          not hand it out, so these records open only in this browser. Use the desktop program to
          move records to another computer.
        </p>
      )}
      {reading.state === "failed" && (
        <p id="recovery-key-about" class="recovery-key-problem" role="alert">
          {`The recovery key could not be read: ${reading.reason}`}
        </p>
      )}
      {note && (
        <p
          class={note.problem ? "recovery-key-problem" : "recovery-key-note"}
          role={note.problem ? "alert" : "status"}
        >
          {note.problem && <TriangleAlert size={16} aria-hidden="true" />}
          {note.text}
        </p>
      )}
      <div class="recovery-key-actions">
        {reading.state !== "browser" && (
          <button
            type="button"
            class="btn btn-outline"
            disabled={reading.state !== "shown" || printing}
            onClick={() => void print()}
          >
            <Printer size={17} aria-hidden="true" />
            {printing ? "Printing…" : "Print recovery key"}
          </button>
        )}
        <button type="button" class="btn btn-primary" onClick={onClose}>
          I have kept it
        </button>
      </div>
      {reading.state === "shown" &&
        createPortal(
          <div class="recovery-key-sheet" aria-hidden="true">
            <h1>ZUVO Duzov — recovery key</h1>
            <p class="recovery-key-sheet-key">
              <KeyGroups text={reading.text} />
            </p>
          </div>,
          document.body,
        )}
    </Modal>
  );
}
