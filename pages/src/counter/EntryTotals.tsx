import { FileSpreadsheet, FileText } from "lucide-preact";
import { formatMoney } from "../reports/text";
import type { ExportFormat } from "./useExportMark";

interface Props {
  total: number;
  symbol: string;
  exporting: ExportFormat | null;
  onExport: (format: ExportFormat) => void;
}

/** "Total Today" under a panel's list, with the day's PDF and spreadsheet of that list. */
export function EntryTotals({ total, symbol, exporting, onExport }: Props) {
  const busy = exporting !== null;
  return (
    <div class="entry-totals">
      <div class="entry-total-line">
        <span>Total Today</span>
        <strong>{formatMoney(total, symbol)}</strong>
      </div>
      <div class="entry-export-buttons">
        <button
          type="button"
          class="entry-export entry-export-pdf"
          disabled={busy}
          onClick={() => onExport("pdf")}
        >
          <FileText size={15} aria-hidden="true" />
          {exporting === "pdf" ? "…" : "PDF"}
        </button>
        <button
          type="button"
          class="entry-export entry-export-xlsx"
          disabled={busy}
          onClick={() => onExport("xlsx")}
        >
          <FileSpreadsheet size={15} aria-hidden="true" />
          {exporting === "xlsx" ? "…" : "Excel"}
        </button>
      </div>
    </div>
  );
}
