// The Reports tab's exports in progress: one at a time per group (sales report, ledger,
// expenses), built by the report job off the page's thread, with its progress and a
// Cancel. Held outside the screens, so an export started in the admin console goes on
// (and is saved) while the operator sells tickets at the counter.

import { exportDocument, type BuildProgress, type DocumentFormat } from "../reports";
import type { ExportGroup, ExportRequest } from "./reportOrders";

export interface RunningExport {
  format: DocumentFormat;
  progress: BuildProgress | null;
}

export type RunningExports = Partial<Record<ExportGroup, RunningExport>>;

export type ExportRunner = (
  request: ExportRequest,
  options: { signal: AbortSignal; onProgress: (progress: BuildProgress) => void },
) => Promise<void>;

const runWithJob: ExportRunner = (request, options) =>
  exportDocument(request.order, request.source, options);

export class ExportJobs {
  private shown: RunningExports = {};
  private readonly jobs = new Map<ExportGroup, AbortController>();
  private readonly listeners = new Set<() => void>();

  constructor(private readonly run: ExportRunner = runWithJob) {}

  /** The exports running now; a new object after every change. */
  get running(): RunningExports {
    return this.shown;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private show(group: ExportGroup, next: RunningExport | null): void {
    const copy = { ...this.shown };
    if (next) copy[group] = next;
    else delete copy[group];
    this.shown = copy;
    for (const listener of this.listeners) listener();
  }

  /** Starts the group's export unless one of the group runs; `request` is read once, now. */
  start(group: ExportGroup, format: DocumentFormat, request: () => ExportRequest): Promise<void> {
    if (this.jobs.has(group)) return Promise.resolve();
    const job = new AbortController();
    this.jobs.set(group, job);
    this.show(group, { format, progress: null });
    const onProgress = (progress: BuildProgress) => {
      if (this.jobs.get(group) === job) this.show(group, { format, progress });
    };
    return (async () => {
      try {
        await this.run(request(), { signal: job.signal, onProgress });
      } catch (error) {
        // A failed export shows nothing; the buttons come back, the reason goes to the log.
        if (!job.signal.aborted)
          console.error(`[admin] the ${group} ${format} export failed`, error);
      } finally {
        if (this.jobs.get(group) === job) {
          this.jobs.delete(group);
          this.show(group, null);
        }
      }
    })();
  }

  cancel(group: ExportGroup): void {
    const job = this.jobs.get(group);
    if (!job) return;
    this.jobs.delete(group);
    job.abort();
    this.show(group, null);
  }
}

export const exportJobs = new ExportJobs();
