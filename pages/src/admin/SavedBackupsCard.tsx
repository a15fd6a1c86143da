import { RotateCcw, Trash2, TriangleAlert } from "lucide-preact";
import type { BackupDuzov } from "../store/types";
import { lineBadges, restoreScope } from "./backupActions";
import { EmptyCard } from "./EmptyCard";

interface Props {
  backups: readonly BackupDuzov[];
  restoreKey: string | null;
  /** The tickets of the backup being confirmed: undefined while counted, null when unknown. */
  restoreTickets: number | null | undefined;
  restoring: boolean;
  onRestore: (key: string | null) => void;
  onConfirmRestore: (key: string) => void;
  onDelete: (key: string) => void;
}

/** "Saved Backups (n)": newest first, "Latest" on the first, a restore and a delete per line. */
export function SavedBackupsCard(props: Props) {
  const { backups } = props;
  return (
    <section class="admin-card backup-card" aria-labelledby="saved-backups-title">
      <h2 id="saved-backups-title" class="admin-section-title">
        {`Saved Backups (${backups.length})`}
      </h2>
      {backups.length === 0 ? (
        <EmptyCard
          icon="💾"
          title="No backups yet"
          hint="Click “Backup Now” to create your first encrypted backup."
        />
      ) : (
        <ul class="backup-lines" aria-label="Saved Backups">
          {backups.map((backup, index) => {
            const badges = lineBadges(index);
            const confirming = props.restoreKey === backup.key;
            return (
              <li key={backup.key} class="backup-line">
                <div class="backup-line-name">
                  <strong>{backup.label}</strong>
                  {badges.latest && <span class="backup-badge backup-badge-latest">Latest</span>}
                  {badges.daily && (
                    <span class="backup-badge backup-badge-daily">Daily backup</span>
                  )}
                  {confirming && (
                    <span class="backup-restore-scope">
                      {restoreScope(backup, props.restoreTickets)}
                    </span>
                  )}
                </div>
                {confirming ? (
                  <div
                    class="backup-line-actions backup-confirm"
                    role="group"
                    aria-label={`Restore ${backup.label}`}
                  >
                    <TriangleAlert size={16} aria-hidden="true" class="backup-warning" />
                    <span>Overwrite current data?</span>
                    <button
                      type="button"
                      class="btn backup-restore-yes"
                      disabled={props.restoring}
                      onClick={() => props.onConfirmRestore(backup.key)}
                    >
                      Yes, Restore
                    </button>
                    <button
                      type="button"
                      class="btn btn-outline"
                      disabled={props.restoring}
                      onClick={() => props.onRestore(null)}
                    >
                      Cancel
                    </button>
                  </div>
                ) : (
                  <div class="backup-line-actions">
                    <button
                      type="button"
                      class="btn btn-outline backup-restore"
                      aria-label={`Restore ${backup.label}`}
                      onClick={() => props.onRestore(backup.key)}
                    >
                      <RotateCcw size={15} aria-hidden="true" />
                      Restore
                    </button>
                    <button
                      type="button"
                      class="line-delete"
                      aria-label={`Delete the backup of ${backup.label}`}
                      onClick={() => props.onDelete(backup.key)}
                    >
                      <Trash2 size={15} aria-hidden="true" />
                    </button>
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
