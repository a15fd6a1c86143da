import { KeyRound, TriangleAlert } from "lucide-preact";
import { useState } from "preact/hooks";
import type { DataKeyState } from "../platform";
import { RecoveryKeyDialog } from "../frame/RecoveryKeyDialog";
import { dataKeyState } from "../store";

function keptWhere(state: DataKeyState | null): string {
  if (state === null) return "The data key has not been opened in this window.";
  if (state.state === "locked") return "The records are locked: the data key is not open.";
  switch (state.storage) {
    case "keyring":
      return "In this computer's keyring";
    case "file":
      return `In a file of this account: ${state.where}`;
    case "browser":
      return "In this browser";
  }
}

/** "Data key": where the key the records are sealed under is kept, and its recovery key. */
export function DataKeyCard() {
  const [state] = useState(dataKeyState);
  const [showing, setShowing] = useState(false);
  const notice = state?.notice ?? "";

  return (
    <section class="admin-card backup-card" aria-labelledby="data-key-title">
      <div class="backup-card-head">
        <span class="backup-card-icon" aria-hidden="true">
          <KeyRound size={20} />
        </span>
        <h2 id="data-key-title" class="admin-section-title">
          Data key
        </h2>
      </div>
      <p class="backup-text">{keptWhere(state)}</p>
      {notice && (
        <p class="data-key-warning">
          <TriangleAlert size={18} aria-hidden="true" />
          <span>{notice}</span>
        </p>
      )}
      <button type="button" class="btn btn-outline data-key-show" onClick={() => setShowing(true)}>
        <KeyRound size={17} aria-hidden="true" />
        Show recovery key
      </button>
      {showing && <RecoveryKeyDialog escapeCloses onClose={() => setShowing(false)} />}
    </section>
  );
}
