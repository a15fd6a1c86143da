import { FolderOpen, Save } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { FolderField } from "../frame/FolderField";
import type { DataPaths, StorageFolders } from "../platform";
import { saveStoragePaths, type ExistingDatabase } from "./storagePaths";

/** How long "Paths saved…" stands. */
export const PATHS_SAVED_MS = 4000;

/** The database and backup folders; a new database folder gets a copy of the records. */
export function StorageLocationsCard({
  folders,
  paths,
  onSaved,
}: {
  folders: StorageFolders;
  paths: DataPaths;
  onSaved: () => void;
}) {
  const [stored, setStored] = useState<DataPaths>(paths);
  const [dbDir, setDbDir] = useState(paths.db_dir ?? "");
  const [backupDir, setBackupDir] = useState(paths.backup_dir ?? "");
  const [saving, setSaving] = useState(false);
  const [note, setNote] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [occupied, setOccupied] = useState<string | null>(null);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  const save = async (existing: ExistingDatabase = "ask") => {
    setSaving(true);
    setError(null);
    setOccupied(null);
    const outcome = await saveStoragePaths(stored, { dbDir, backupDir }, existing, folders);
    setSaving(false);
    if (outcome.state === "occupied") {
      setOccupied(outcome.file);
      return;
    }
    if (outcome.state === "failed") {
      setError(`The storage paths were not saved: ${outcome.reason}`);
      return;
    }
    setStored({ db_dir: dbDir, backup_dir: backupDir });
    // Backups already go to the new backup folder: list that one.
    onSaved();
    setNote(true);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setNote(false), PATHS_SAVED_MS);
  };

  return (
    <section class="admin-card backup-card" aria-labelledby="storage-title">
      <div class="backup-card-head">
        <span class="backup-card-icon" aria-hidden="true">
          <FolderOpen size={20} />
        </span>
        <h2 id="storage-title" class="admin-section-title">
          Storage Locations
        </h2>
      </div>
      <p class="backup-text">
        Change where the database file and backups are stored. A restart is required after changing
        paths.
      </p>
      <FolderField
        look="card"
        label="Database folder"
        id="storage-db-dir"
        value={dbDir}
        folders={folders}
        onPick={setDbDir}
      />
      <FolderField
        look="card"
        label="Backup folder"
        id="storage-backup-dir"
        value={backupDir}
        folders={folders}
        onPick={setBackupDir}
      />
      {occupied !== null ? (
        <div class="storage-occupied" role="alertdialog" aria-labelledby="storage-occupied-text">
          <p id="storage-occupied-text">
            {`The folder ${dbDir} already holds a database (${occupied}). Which records should the program use from its next start?`}
          </p>
          <div class="storage-occupied-actions">
            <button
              type="button"
              class="btn btn-outline"
              disabled={saving}
              onClick={() => void save("use")}
            >
              Use the database already there
            </button>
            <button
              type="button"
              class="btn btn-outline"
              disabled={saving}
              onClick={() => void save("replace")}
            >
              Copy the current records there
            </button>
            <button
              type="button"
              class="btn btn-outline"
              disabled={saving}
              onClick={() => setOccupied(null)}
            >
              Cancel
            </button>
          </div>
          <p class="backup-text">
            Copying keeps the database found there: it is renamed beside the new copy, never
            deleted.
          </p>
        </div>
      ) : (
        <button
          type="button"
          class="btn btn-primary storage-save"
          disabled={saving}
          onClick={() => void save()}
        >
          <Save size={17} aria-hidden="true" />
          Save Storage Paths
        </button>
      )}
      {note && (
        <p class="backup-message backup-message-ok" role="status">
          Paths saved. Restart the app to apply the new locations.
        </p>
      )}
      {error && (
        <p class="backup-message backup-message-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
