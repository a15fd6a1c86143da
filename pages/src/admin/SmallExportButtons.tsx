import { pdfButtonHint, type DocumentFormat } from "../reports";
import type { RunningExport } from "./useReportExports";

interface Props {
  /** What is exported, for the buttons' accessible names ("commission ledger"). */
  what: string;
  hasEntries: boolean;
  job: RunningExport | undefined;
  onExport: (format: DocumentFormat) => void;
}

/** The small "PDF" and "Excel" buttons at the right of a card's heading. */
export function SmallExportButtons({ what, hasEntries, job, onExport }: Props) {
  const disabled = !hasEntries || job !== undefined;
  return (
    <span class="small-exports">
      <button
        type="button"
        class="small-export small-export-pdf"
        aria-label={`Export the ${what} as PDF`}
        title={pdfButtonHint()}
        disabled={disabled}
        onClick={() => onExport("pdf")}
      >
        {job?.format === "pdf" ? "…" : "PDF"}
      </button>
      <button
        type="button"
        class="small-export small-export-xlsx"
        aria-label={`Export the ${what} as Excel`}
        disabled={disabled}
        onClick={() => onExport("xlsx")}
      >
        {job?.format === "xlsx" ? "…" : "Excel"}
      </button>
    </span>
  );
}
