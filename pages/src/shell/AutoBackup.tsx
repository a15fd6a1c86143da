import type { ComponentChildren } from "preact";
import { useEffect } from "preact/hooks";
import { backupNow } from "../store";

export const AUTO_BACKUP_INTERVAL_MS = 300_000;

function backupQuietly(): void {
  // A failed automatic backup is not reported; the next occasion tries again.
  backupNow().catch((error: unknown) => console.warn("[backup] automatic backup failed", error));
}

/**
 * Backs up every five minutes and when the window is hidden. Nothing is done at
 * unload: every record is already stored for good when its write resolves.
 */
export function AutoBackup({ children }: { children: ComponentChildren }) {
  useEffect(() => {
    const timer = window.setInterval(backupQuietly, AUTO_BACKUP_INTERVAL_MS);
    const onVisibility = () => {
      if (document.visibilityState === "hidden") backupQuietly();
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, []);

  return <>{children}</>;
}
