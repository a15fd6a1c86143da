import { formatMoney, type DocumentFormat, type PersonLedgerRow } from "../reports";
import { EmptyCard } from "./EmptyCard";
import { FooterLabel } from "./FooterLabel";
import { SmallExportButtons } from "./SmallExportButtons";
import type { RunningExport } from "./useReportExports";

interface Props {
  rows: readonly PersonLedgerRow[];
  totalCommissions: number;
  currencySymbol: string;
  job: RunningExport | undefined;
  onExport: (format: DocumentFormat) => void;
}

/** "🤝 Commission Ledger — Per Person", with its PDF and Excel exports. */
export function LedgerCard({ rows, totalCommissions, currencySymbol: sym, job, onExport }: Props) {
  return (
    <section class="admin-card report-card" aria-labelledby="report-ledger-title">
      <div class="report-card-head">
        <h2 id="report-ledger-title" class="admin-section-title">
          🤝 Commission Ledger — Per Person
        </h2>
        <SmallExportButtons
          what="commission ledger"
          hasEntries={rows.length > 0}
          job={job}
          onExport={onExport}
        />
      </div>
      {rows.length === 0 ? (
        <EmptyCard
          icon="🤝"
          title="No commission entries"
          hint="No commissions recorded for this period."
        />
      ) : (
        <div class="report-table-scroll">
          <table class="report-table" aria-label="Commission Ledger">
            <thead>
              <tr>
                <th scope="col">Person</th>
                <th scope="col" class="wide-only">
                  Phone
                </th>
                <th scope="col">Entries</th>
                <th scope="col" class="num">
                  Total Amount
                </th>
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.name.toLowerCase()}>
                  <td>{row.name}</td>
                  <td class="wide-only mono">{row.phone}</td>
                  <td>{row.entries.length}</td>
                  <td class="num amount-commission">{formatMoney(row.total, sym)}</td>
                </tr>
              ))}
            </tbody>
            <tfoot>
              <tr>
                <FooterLabel text="Grand Total" wide={3} narrow={2} />
                <td class="num">{formatMoney(totalCommissions, sym)}</td>
              </tr>
            </tfoot>
          </table>
        </div>
      )}
    </section>
  );
}
