import type { ComponentChildren } from "preact";
import { useEffect } from "preact/hooks";
import { backupNow, silentLocalBackup } from "../store";

export const AUTO_BACKUP_INTERVAL_MS = 300_000;

function backupQuietly(): void {
  // A failed automatic backup is not reported; the next occasion tries again.
  backupNow().catch((error: unknown) => console.warn("[backup] automatic backup failed", error));
}

/** Backs up every five minutes, when the window is hidden, and before it unloads. */
export function AutoBackup({ children }: { children: ComponentChildren }) {
  useEffect(() => {
    const timer = window.setInterval(backupQuietly, AUTO_BACKUP_INTERVAL_MS);
    const onVisibility = () => {
      if (document.visibilityState !== "hidden") return;
      silentLocalBackup();
      backupQuietly();
    };
    // beforeunload and pagehide both announce one unload: back up once.
    let unloading = false;
    const onUnload = () => {
      if (unloading) return;
      unloading = true;
      silentLocalBackup();
    };
    const onShow = () => {
      unloading = false;
    };
    document.addEventListener("visibilitychange", onVisibility);
    window.addEventListener("pagehide", onUnload);
    window.addEventListener("beforeunload", onUnload);
    window.addEventListener("pageshow", onShow);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener("visibilitychange", onVisibility);
      window.removeEventListener("pagehide", onUnload);
      window.removeEventListener("beforeunload", onUnload);
      window.removeEventListener("pageshow", onShow);
    };
  }, []);

  return <>{children}</>;
}
