import { KeyRound, LockKeyhole } from "lucide-preact";
import { useState } from "preact/hooks";
import { errorText } from "../frame/errorText";
import type { DataKeyState } from "../platform";
import { recoverDataKey } from "../store";
import "./start-screen.css";
import "./locked-records.css";

type Ready = Extract<DataKeyState, { state: "ready" }>;

interface Props {
  /** Why the records do not open here, as the keeper said. */
  notice: string;
  onOpened: (state: Ready) => void;
}

/**
 * Shown instead of the app when the data key is not on this computer (a copied data folder,
 * a restored backup): the recovery key typed here opens the records.
 */
export function LockedRecords({ notice, onOpened }: Props) {
  const [typed, setTyped] = useState("");
  const [checking, setChecking] = useState(false);
  const [refusal, setRefusal] = useState<string | null>(null);

  const open = async () => {
    if (checking || typed.trim() === "") return;
    setChecking(true);
    setRefusal(null);
    try {
      const state = await recoverDataKey(typed);
      // A keeper that answers "still locked" has refused the key as surely as one that throws.
      if (state.state === "locked") throw new Error(state.notice);
      onOpened(state);
    } catch (error) {
      setRefusal(errorText(error));
      setChecking(false);
    }
  };

  return (
    <main class="start-overlay" id="main-content" tabIndex={-1}>
      <form
        class="start-card locked-card"
        aria-labelledby="locked-title"
        onSubmit={(e) => {
          e.preventDefault();
          void open();
        }}
      >
        <div class="start-icon" aria-hidden="true">
          <LockKeyhole size={24} />
        </div>
        <h1 id="locked-title">The records are locked</h1>
        {notice && <p class="start-text">{notice}</p>}
        <label class="locked-field" for="locked-recovery-key">
          Recovery key
          <textarea
            id="locked-recovery-key"
            rows={3}
            spellcheck={false}
            autocomplete="off"
            autocapitalize="characters"
            value={typed}
            readOnly={checking}
            onInput={(e) => setTyped(e.currentTarget.value)}
            onKeyDown={(e) => {
              // The key is one line however it wraps: Enter opens, as in any one-line field.
              if (e.key === "Enter" && !e.shiftKey) {
                e.preventDefault();
                void open();
              }
            }}
          />
        </label>
        {refusal !== null && (
          <p class="start-problem" role="alert">
            {refusal}
          </p>
        )}
        <button type="submit" class="btn btn-primary" disabled={checking || typed.trim() === ""}>
          <KeyRound size={18} aria-hidden="true" />
          {checking ? "Checking the key…" : "Open the records"}
        </button>
      </form>
    </main>
  );
}
