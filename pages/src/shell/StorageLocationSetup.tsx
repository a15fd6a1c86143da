import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import { hasHost, invokeHost } from "../store/bridge";
import { StorageLocationDialog } from "./StorageLocationDialog";

interface DataPaths {
  db_dir?: string;
  backup_dir?: string;
}

/**
 * On the first start under the desktop host, asks where the database and the
 * backups go. The rest of the start runs underneath the dialog meanwhile.
 */
export function StorageLocationSetup({ children }: { children: ComponentChildren }) {
  const [checked, setChecked] = useState(() => !hasHost());
  const [open, setOpen] = useState(false);
  const [dbDir, setDbDir] = useState("");
  const [backupDir, setBackupDir] = useState("");
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (!hasHost()) return;
    let live = true;
    // Fire and forget: each question to the host that fails is caught and logged.
    void (async () => {
      let configured: unknown;
      try {
        configured = await invokeHost("paths_configured");
      } catch (error) {
        console.warn("[storage] could not ask the host whether the folders are chosen", error);
        configured = true;
      }
      if (configured === false) {
        try {
          const paths = await invokeHost<DataPaths | null>("get_data_paths");
          if (live) {
            setDbDir(paths?.db_dir ?? "");
            setBackupDir(paths?.backup_dir ?? "");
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
  }, []);

  const browse = async (apply: (path: string) => void) => {
    try {
      const path = await invokeHost<string | null>("pick_folder");
      if (typeof path === "string" && path !== "") apply(path);
    } catch (error) {
      console.warn("[storage] the folder picker failed", error);
    }
  };

  const save = async (command: "accept_default_paths" | "set_data_paths") => {
    setSaving(true);
    try {
      await invokeHost(command, command === "set_data_paths" ? { dbDir, backupDir } : {});
      setOpen(false);
    } catch (error) {
      console.warn("[storage] the folder choice was not saved", error);
    } finally {
      setSaving(false);
    }
  };

  if (!checked) return null;
  return (
    <>
      {children}
      {open && (
        <StorageLocationDialog
          dbDir={dbDir}
          backupDir={backupDir}
          saving={saving}
          onBrowseDb={() => void browse(setDbDir)}
          onBrowseBackup={() => void browse(setBackupDir)}
          onUseDefaults={() => void save("accept_default_paths")}
          onSave={() => void save("set_data_paths")}
        />
      )}
    </>
  );
}
