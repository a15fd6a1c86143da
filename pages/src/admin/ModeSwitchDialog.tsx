import { TriangleAlert } from "lucide-preact";
import { useState } from "preact/hooks";
import { countingMode } from "../store/countingModes";
import type { BackupDuzov, MemberMode, Settings } from "../store/types";
import { Modal } from "../frame/Modal";
import { switchCountingMode, type ModeSwitchLedger } from "./modeSwitch";

interface Props {
  mode: MemberMode;
  edited: Settings;
  /** Where the backup goes, as the end of a sentence ("in the folder …"). */
  place: string;
  onCancel: () => void;
  onSwitched: (stored: Settings, backup: BackupDuzov | null) => void;
  ledger?: ModeSwitchLedger;
}

/** Asks before a mode switch, then backs up, clears the tickets and stores the new mode. */
export function ModeSwitchDialog({ mode, edited, place, onCancel, onSwitched, ledger }: Props) {
  const [working, setWorking] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const label = countingMode(mode).label;

  const confirm = async () => {
    setWorking(true);
    setFailure(null);
    const outcome = await switchCountingMode(edited, mode, ledger);
    if (outcome.ok) {
      onSwitched(outcome.settings, outcome.backup);
      return;
    }
    setFailure(outcome.reason);
    setWorking(false);
  };

  return (
    <Modal
      labelledBy="mode-switch-title"
      describedBy="mode-switch-text"
      shade={0.5}
      onEscape={working ? undefined : onCancel}
    >
      <span class="admin-modal-icon admin-modal-icon-warning" aria-hidden="true">
        <TriangleAlert size={24} />
      </span>
      <h2 id="mode-switch-title">Change Member Count Mode?</h2>
      <p id="mode-switch-text" class="admin-modal-text">
        Switching to <strong>{label}</strong> mode will{" "}
        <strong class="text-error">permanently delete all transaction records</strong> and reset
        ticket numbering.
        {` A backup of all records is made first, ${place}; only restoring that backup brings them back.`}
      </p>
      {failure && (
        <p class="admin-form-error" role="alert">
          <TriangleAlert size={16} aria-hidden="true" />
          {failure}
        </p>
      )}
      <div class="admin-modal-actions">
        <button type="button" class="btn btn-outline" disabled={working} onClick={onCancel}>
          Cancel
        </button>
        <button
          type="button"
          class="btn btn-danger"
          disabled={working}
          onClick={() => void confirm()}
        >
          {working ? "Backing up and switching…" : "Yes, Clear & Switch"}
        </button>
      </div>
    </Modal>
  );
}
