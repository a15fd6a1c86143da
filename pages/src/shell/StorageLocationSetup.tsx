import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import { platform } from "../platform";
import { FolderChoiceOpen } from "./folderChoice";
import { StorageLocationDialog } from "./StorageLocationDialog";

/**
 * On the first start where the records live in folders of the person's (the desktop host),
 * asks where the database and the backups go. The rest of the start runs underneath the
 * dialog meanwhile.
 */
export function StorageLocationSetup({ children }: { children: ComponentChildren }) {
  const [folders] = useState(() => platform().folders);
  const [checked, setChecked] = useState(() => folders === null);
  const [open, setOpen] = useState(false);
  const [dbDir, setDbDir] = useState("");
  const [backupDir, setBackupDir] = useState("");
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (folders === null) return;
    let live = true;
    // Fire and forget: each question to the host that fails is caught and logged.
    void (async () => {
      let chosen: boolean;
      try {
        chosen = await folders.chosen();
      } catch (error) {
        console.warn("[storage] could not ask the host whether the folders are chosen", error);
        chosen = true;
      }
      if (!chosen) {
        try {
          const paths = await folders.read();
          if (live) {
            setDbDir(paths.db_dir ?? "");
            setBackupDir(paths.backup_dir ?? "");
          }
        } catch (error) {
          console.warn("[storage] could not read the default folders", error);
        }
        if (live) setOpen(true);
      }
      if (live) setChecked(true);
    })();
    return () => {
      live = false;
    };
  }, [folders]);

  const save = async (keep: () => Promise<void>) => {
    setSaving(true);
    try {
      await keep();
      setOpen(false);
    } catch (error) {
      console.warn("[storage] the folder choice was not saved", error);
    } finally {
      setSaving(false);
    }
  };

  if (!checked) return null;
  return (
    <FolderChoiceOpen.Provider value={open}>
      {children}
      {open && folders && (
        <StorageLocationDialog
          folders={folders}
          dbDir={dbDir}
          backupDir={backupDir}
          saving={saving}
          onPickDb={setDbDir}
          onPickBackup={setBackupDir}
          onUseDefaults={() => void save(() => folders.takeDefaults())}
          onSave={() => void save(() => folders.save({ dbDir, backupDir }))}
        />
      )}
    </FolderChoiceOpen.Provider>
  );
}
