import { KeyRound, TriangleAlert } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import type { DataKeyState } from "../platform";
import { RecoveryKeyDialog } from "../frame/RecoveryKeyDialog";
import { dataKeyState, watchOlderRows, type RewriteProgress } from "../store";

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

const count = new Intl.NumberFormat("en-IN");

/** What the background sealing of older rows has done, while there is something to say. */
function olderRowsLine(progress: RewriteProgress | null): string | null {
  if (progress === null || (progress.finished && progress.rewritten === 0)) return null;
  if (!progress.finished) {
    return `Sealing older records under the data key: ${count.format(progress.done)} of ${count.format(progress.total)} looked at, ${count.format(progress.rewritten)} sealed. The counter sells meanwhile.`;
  }
  const left =
    progress.unreadable > 0
      ? progress.unreadable === 1
        ? " 1 older record opens on no key of this computer and was left as it is."
        : ` ${count.format(progress.unreadable)} older records open on no key of this computer and were left as they are.`
      : "";
  return `Older records sealed under the data key: ${count.format(progress.rewritten)}.${left}`;
}

/** "Data key": where the key the records are sealed under is kept, and its recovery key. */
export function DataKeyCard() {
  const [state] = useState(dataKeyState);
  const [showing, setShowing] = useState(false);
  const notice = state?.notice ?? "";
  const [older, setOlder] = useState<RewriteProgress | null>(null);
  useEffect(() => watchOlderRows(setOlder), []);
  const olderLine = olderRowsLine(older);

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
      {olderLine && (
        <p class="backup-text data-key-older" role="status">
          {olderLine}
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
