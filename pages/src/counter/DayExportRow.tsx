import { FileSpreadsheet, FileText, Printer } from "lucide-preact";
import { platform } from "../platform";
import { pdfButtonHint } from "../reports";
import { PrintProblem } from "./PrintProblem";
import type { ExportFormat } from "./useExportMark";
import { usePrintJobs } from "./usePrintJobs";

interface Props {
  hasTickets: boolean;
  exporting: ExportFormat | null;
  onExport: (format: ExportFormat) => void;
}

/** Today's report as PDF or spreadsheet, and the print of the page; only once a ticket is sold. */
export function DayExportRow({ hasTickets, exporting, onExport }: Props) {
  const printing = usePrintJobs();
  // In the desktop host the summary goes straight to its printer; a browser shows its dialog.
  const printSummary = () =>
    printing.start(
      { id: "today's summary", notPrinted: "Today's summary was not printed." },
      (source) => platform().printing.daySummary(source),
    );
  if (!hasTickets) {
    return (
      <p class="day-export-hint">
        No tickets yet today — generate a ticket to enable report downloads.
      </p>
    );
  }
  const busy = exporting !== null;
  return (
    <div class="day-export-row">
      <span class="day-export-caption">Export today's report:</span>
      <div class="day-export-buttons">
        <button
          type="button"
          class="day-export day-export-pdf"
          aria-label="Download today's report as PDF"
          title={pdfButtonHint()}
          disabled={busy}
          onClick={() => onExport("pdf")}
        >
          <FileText size={15} aria-hidden="true" />
          {exporting === "pdf" ? "Generating…" : "PDF"}
        </button>
        <button
          type="button"
          class="day-export day-export-xlsx"
          aria-label="Download today's report as Excel"
          disabled={busy}
          onClick={() => onExport("xlsx")}
        >
          <FileSpreadsheet size={15} aria-hidden="true" />
          {exporting === "xlsx" ? "Generating…" : "Excel"}
        </button>
        <button
          type="button"
          class="day-export day-print-button"
          aria-label="Print today's receipt"
          disabled={printing.state.printing.length > 0}
          onClick={printSummary}
        >
          <Printer size={15} aria-hidden="true" />
          Print
        </button>
      </div>
      <PrintProblem
        state={printing.state}
        onPrintAgain={printing.printAgain}
        onDismiss={printing.dismiss}
      />
    </div>
  );
}
