import { ArrowRight, Check, Folder } from "lucide-preact";
import { useEffect, useRef } from "preact/hooks";
import { FolderField } from "../frame/FolderField";
import type { StorageFolders } from "../platform";
import "./storage-location-dialog.css";

interface Props {
  folders: Pick<StorageFolders, "pick">;
  dbDir: string;
  backupDir: string;
  saving: boolean;
  onPickDb: (path: string) => void;
  onPickBackup: (path: string) => void;
  onUseDefaults: () => void;
  onSave: () => void;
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
          look="dialog"
          id="storage-db-dir"
          label="Database folder"
          value={props.dbDir}
          placeholder="Default (next to app)"
          disabled={props.saving}
          folders={props.folders}
          onPick={props.onPickDb}
        />
        <FolderField
          look="dialog"
          id="storage-backup-dir"
          label="Backup folder"
          value={props.backupDir}
          placeholder="Default (next to app, /backups)"
          disabled={props.saving}
          folders={props.folders}
          onPick={props.onPickBackup}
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
