import { DatabaseBackup, TriangleAlert } from "lucide-preact";
import { useState } from "preact/hooks";
import type { BackupDuzov, RestoreOutcome } from "../store";
import { maker } from "../frame/maker";
import "./start-screen.css";
import "./damaged-database-notice.css";

interface Props {
  file: string;
  reason: string;
  /** The newest backup that can take the database's place; null when there is none. */
  backup: BackupDuzov | null;
  onRestore: (key: string) => Promise<RestoreOutcome>;
  /** After a successful restore: the app starts again on the restored records. */
  onRestored: () => void;
}

const CALL_FOR_HELP = `Do not issue tickets now: call the administrator, or the helpline ${maker.helplineText}.`;

/** Shown instead of the app when the record database cannot be opened; only the operator's click restores. */
export function DamagedDatabaseNotice(props: Props) {
  const [restoring, setRestoring] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const { backup } = props;

  const restore = async () => {
    if (!backup || restoring) return;
    setRestoring(true);
    setFailure(null);
    const outcome = await props.onRestore(backup.key);
    if (outcome.ok) {
      props.onRestored();
      return;
    }
    setFailure(outcome.reason);
    setRestoring(false);
  };

  return (
    <div class="start-overlay">
      <section
        class="start-card damaged-card"
        role="alertdialog"
        aria-labelledby="damaged-title"
        aria-describedby="damaged-text"
      >
        <div class="start-icon" aria-hidden="true">
          <TriangleAlert size={24} />
        </div>
        <h2 id="damaged-title">The record database could not be opened</h2>
        <div id="damaged-text" class="start-text damaged-text">
          <p>
            {"File: "}
            <code class="damaged-file">{props.file || "(the host did not name it)"}</code>
          </p>
          <p>{`Reason: ${props.reason}`}</p>
          <p>Nothing has been changed: the file stays exactly as it is.</p>
        </div>
        {backup ? (
          <>
            <p class="start-text">
              {`The newest backup that can replace it is from ${backup.label}. Restoring sets the damaged file aside (it is kept, not deleted); tickets issued after that backup are not in it.`}
            </p>
            <button
              type="button"
              class="btn btn-primary"
              disabled={restoring}
              onClick={() => void restore()}
            >
              <DatabaseBackup size={18} aria-hidden="true" />
              {restoring ? "Restoring…" : `Restore backup of ${backup.label}`}
            </button>
          </>
        ) : (
          <p class="start-text">{`No backup that can replace it was found. ${CALL_FOR_HELP}`}</p>
        )}
        {failure !== null && (
          <p class="start-problem" role="alert">
            {`The backup was not restored. ${failure} ${CALL_FOR_HELP}`}
          </p>
        )}
      </section>
    </div>
  );
}
