// The export in progress of one panel: while one runs, both of its buttons wait.

import { useCallback, useRef, useState } from "preact/hooks";

export type ExportFormat = "pdf" | "xlsx";

export function useExportMark(): [
  ExportFormat | null,
  (format: ExportFormat, work: () => Promise<void>) => Promise<void>,
] {
  const [running, setRunning] = useState<ExportFormat | null>(null);
  // Set at once, so a double press starts one export.
  const busy = useRef(false);

  const run = useCallback(async (format: ExportFormat, work: () => Promise<void>) => {
    if (busy.current) return;
    busy.current = true;
    setRunning(format);
    try {
      await work();
    } catch (error) {
      // The operator sees the buttons come back; the reason is for whoever reads the log.
      console.error(`[counter] the ${format.toUpperCase()} export failed`, error);
    } finally {
      busy.current = false;
      setRunning(null);
    }
  }, []);

  return [running, run];
}
