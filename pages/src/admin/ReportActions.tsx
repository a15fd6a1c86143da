import { FileSpreadsheet, FileText, RefreshCw } from "lucide-preact";
import { pdfButtonHint, type DocumentFormat } from "../reports";
import { ExportProgress } from "./ExportProgress";
import type { RunningExport } from "./useReportExports";

interface Props {
  hasTransactions: boolean;
  job: RunningExport | undefined;
  onExport: (format: DocumentFormat) => void;
  onCancel: () => void;
  onRefresh: () => void;
}

/** "Export PDF", "Export Excel" and "Refresh", with the running export's progress. */
export function ReportActions({ hasTransactions, job, onExport, onCancel, onRefresh }: Props) {
  const disabled = !hasTransactions || job !== undefined;
  return (
    <div class="report-actions-block">
      <div class="report-actions">
        <button
          type="button"
          class="btn report-export report-export-pdf"
          title={pdfButtonHint()}
          disabled={disabled}
          onClick={() => onExport("pdf")}
        >
          <FileText size={16} aria-hidden="true" />
          {job?.format === "pdf" ? "Generating…" : "Export PDF"}
        </button>
        <button
          type="button"
          class="btn report-export report-export-xlsx"
          disabled={disabled}
          onClick={() => onExport("xlsx")}
        >
          <FileSpreadsheet size={16} aria-hidden="true" />
          {job?.format === "xlsx" ? "Generating…" : "Export Excel"}
        </button>
        <button type="button" class="btn btn-outline report-refresh" onClick={onRefresh}>
          <RefreshCw size={16} aria-hidden="true" />
          Refresh
        </button>
      </div>
      {job && <ExportProgress job={job} onCancel={onCancel} />}
    </div>
  );
}
