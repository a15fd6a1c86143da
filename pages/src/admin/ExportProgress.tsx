import type { RunningExport } from "./useReportExports";

/** How far a running export has come, and its Cancel. */
export function ExportProgress({ job, onCancel }: { job: RunningExport; onCancel: () => void }) {
  const name = job.format === "pdf" ? "PDF" : "Excel workbook";
  const progress = job.progress;
  const text =
    progress && progress.total > 0
      ? `Building the ${name}: ${progress.tickets} of ${progress.total} rows`
      : `Building the ${name}…`;
  return (
    <div class="export-progress" role="status">
      {progress && progress.total > 0 && (
        <progress max={progress.total} value={progress.tickets} aria-label={`${name} rows done`} />
      )}
      <span class="export-progress-text">{text}</span>
      <button type="button" class="btn btn-outline export-cancel" onClick={onCancel}>
        Cancel
      </button>
    </div>
  );
}
