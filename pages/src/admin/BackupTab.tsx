import { useEffect, useState } from "preact/hooks";
import { platform } from "../platform";
import { deleteBackup, getSettings } from "../store";
import {
  backupCreatedText,
  makeBackup,
  restoreWithSafetyBackup,
  storeBackupLedger,
} from "./backupActions";
import { DataKeyCard } from "./DataKeyCard";
import { EncryptedBackupsCard } from "./EncryptedBackupsCard";
import { SavedBackupsCard } from "./SavedBackupsCard";
import { StorageLocationsCard } from "./StorageLocationsCard";
import type { Dashboard } from "./useDashboard";
import "./backup-tab.css";

/** How long the backup and restore messages stand. */
export const BACKUP_MESSAGE_MS = 3000;

/** The storage folders (desktop host only), the data key, "Backup Now", and the saved backups. */
export function BackupTab({ dashboard }: { dashboard: Dashboard }) {
  const { backups, restoreKey, dataPaths } = dashboard;
  const { folders } = platform();
  const [busy, setBusy] = useState(false);
  const [restoring, setRestoring] = useState(false);
  const [restoreTickets, setRestoreTickets] = useState<number | null | undefined>(undefined);

  useEffect(() => {
    setRestoreTickets(undefined);
    if (restoreKey === null) return;
    let live = true;
    storeBackupLedger.backupTicketCount(restoreKey).then(
      (count) => live && setRestoreTickets(count),
      () => live && setRestoreTickets(null),
    );
    return () => {
      live = false;
    };
  }, [restoreKey]);

  const backupNow = async () => {
    setBusy(true);
    try {
      const list = await makeBackup(storeBackupLedger);
      dashboard.setBackups(list);
      dashboard.showBackupMessage(
        { ok: true, text: backupCreatedText(list.length) },
        BACKUP_MESSAGE_MS,
      );
    } catch (error) {
      // A failed backup shows nothing on this line; the list stays as it was.
      console.error("[admin] the backup was not made", error);
    } finally {
      setBusy(false);
    }
  };

  const restore = async (key: string) => {
    setRestoring(true);
    const result = await restoreWithSafetyBackup(storeBackupLedger, key);
    setRestoring(false);
    dashboard.setRestoreKey(null);
    if (result.list) dashboard.setBackups(result.list);
    try {
      dashboard.replaceSettings(await getSettings());
    } catch (error) {
      console.error("[admin] the settings could not be read after the restore", error);
    }
    if (!result.ok) console.warn("[admin] restore failed:", result.reason);
    dashboard.showBackupMessage(
      result.ok
        ? { ok: true, text: "Data restored successfully." }
        : { ok: false, text: "Restore failed.", detail: result.reason },
      BACKUP_MESSAGE_MS,
    );
  };

  const remove = async (key: string) => {
    try {
      await deleteBackup(key);
    } catch (error) {
      console.error(`[admin] the backup ${key} was not deleted`, error);
    }
    dashboard.refreshBackups();
  };

  return (
    <div class="backup-tab">
      {folders && dataPaths && (
        <StorageLocationsCard
          folders={folders}
          paths={dataPaths}
          onSaved={dashboard.refreshBackups}
        />
      )}
      <DataKeyCard />
      <EncryptedBackupsCard
        message={dashboard.backupMessage}
        busy={busy}
        onBackupNow={() => void backupNow()}
      />
      <SavedBackupsCard
        backups={backups}
        restoreKey={restoreKey}
        restoreTickets={restoreTickets}
        restoring={restoring}
        onRestore={dashboard.setRestoreKey}
        onConfirmRestore={(key) => void restore(key)}
        onDelete={(key) => void remove(key)}
      />
    </div>
  );
}
