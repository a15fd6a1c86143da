// The exports in progress as the Reports tab shows them.

import { useEffect, useState } from "preact/hooks";
import type { DocumentFormat } from "../reports";
import { exportJobs, type ExportJobs, type RunningExports } from "./exportJobs";
import type { ExportGroup, ExportRequest } from "./reportOrders";

export type { RunningExport } from "./exportJobs";

export interface ReportExports {
  running: RunningExports;
  start(group: ExportGroup, format: DocumentFormat, request: () => ExportRequest): void;
  cancel(group: ExportGroup): void;
}

export function useReportExports(jobs: ExportJobs = exportJobs): ReportExports {
  const [running, setRunning] = useState(jobs.running);
  useEffect(() => {
    setRunning(jobs.running);
    return jobs.subscribe(() => setRunning(jobs.running));
  }, [jobs]);
  return {
    running,
    start: (group, format, request) => void jobs.start(group, format, request),
    cancel: (group) => jobs.cancel(group),
  };
}
