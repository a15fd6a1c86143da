import { Database } from "lucide-preact";
import type { BackupMessage } from "./useDashboard";

interface Props {
  message: BackupMessage | null;
  busy: boolean;
  onBackupNow: () => void;
}

/** "Encrypted Backups": what a backup is, the shared message line and "Backup Now". */
export function EncryptedBackupsCard({ message, busy, onBackupNow }: Props) {
  return (
    <section class="admin-card backup-card" aria-labelledby="encrypted-backups-title">
      <div class="backup-card-head">
        <span class="backup-card-icon" aria-hidden="true">
          <Database size={20} />
        </span>
        <h2 id="encrypted-backups-title" class="admin-section-title">
          Encrypted Backups
        </h2>
      </div>
      <p class="backup-text">
        Backups are AES-encrypted. On desktop, each backup is saved as a separate file in the{" "}
        <code>data/backups/</code> folder next to the app. Up to 10 backups are kept — oldest are
        removed automatically.
      </p>
      {message && (
        <p
          class={
            message.ok ? "backup-message backup-message-ok" : "backup-message backup-message-error"
          }
          role={message.ok ? "status" : "alert"}
        >
          {message.text}
          {message.detail && <span class="backup-message-detail">{message.detail}</span>}
        </p>
      )}
      <button
        type="button"
        class="btn btn-primary backup-now"
        disabled={busy}
        onClick={onBackupNow}
      >
        <Database size={17} aria-hidden="true" />
        Backup Now
      </button>
    </section>
  );
}
