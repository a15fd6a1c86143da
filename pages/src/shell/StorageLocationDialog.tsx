import { ArrowRight, Check, Folder, FolderOpen } from "lucide-preact";
import { useEffect, useRef } from "preact/hooks";
import "./storage-location-dialog.css";

interface Props {
  dbDir: string;
  backupDir: string;
  saving: boolean;
  onBrowseDb: () => void;
  onBrowseBackup: () => void;
  onUseDefaults: () => void;
  onSave: () => void;
}

function FolderField(props: {
  id: string;
  label: string;
  value: string;
  placeholder: string;
  disabled: boolean;
  onBrowse: () => void;
}) {
  return (
    <div class="storage-field">
      <label for={props.id}>{props.label}</label>
      <div class="storage-field-row">
        <input
          id={props.id}
          type="text"
          readOnly
          value={props.value}
          placeholder={props.placeholder}
          title={props.value || undefined}
        />
        <button
          type="button"
          class="btn btn-outline storage-browse"
          title="Browse"
          aria-label={`Browse for the ${props.label.toLowerCase()}`}
          disabled={props.disabled}
          onClick={props.onBrowse}
        >
          <FolderOpen size={18} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}

/** The first-run choice of the database and backup folders. */
export function StorageLocationDialog(props: Props) {
  const firstButton = useRef<HTMLButtonElement>(null);
  useEffect(() => firstButton.current?.focus(), []);

  return (
    <div class="storage-overlay">
      <div
        class="storage-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby="storage-title"
        aria-describedby="storage-text"
      >
        <div class="storage-icon" aria-hidden="true">
          <Folder size={24} />
        </div>
        <h2 id="storage-title">Choose Storage Locations</h2>
        <p id="storage-text" class="storage-text">
          Select where the database and backup files will be stored. You can keep the defaults or
          choose custom folders.
        </p>
        <FolderField
          id="storage-db-dir"
          label="Database folder"
          value={props.dbDir}
          placeholder="Default (next to app)"
          disabled={props.saving}
          onBrowse={props.onBrowseDb}
        />
        <FolderField
          id="storage-backup-dir"
          label="Backup folder"
          value={props.backupDir}
          placeholder="Default (next to app, /backups)"
          disabled={props.saving}
          onBrowse={props.onBrowseBackup}
        />
        <div class="storage-actions">
          <button
            ref={firstButton}
            type="button"
            class="btn btn-outline"
            disabled={props.saving}
            onClick={props.onUseDefaults}
          >
            <Check size={18} aria-hidden="true" />
            Use Defaults
          </button>
          <button
            type="button"
            class="btn btn-primary"
            disabled={props.saving}
            onClick={props.onSave}
          >
            {props.saving ? "Saving…" : "Save & Continue"}
            <ArrowRight size={18} aria-hidden="true" />
          </button>
        </div>
        <p class="storage-note">
          You can change these locations later in Admin → Backup → Storage Locations.
        </p>
      </div>
    </div>
  );
}
