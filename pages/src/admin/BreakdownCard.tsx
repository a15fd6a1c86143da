import type { PeriodRow, SalesSummary } from "../figures";
import { formatMoney, type ReportPeriod } from "../reports";
import { breakdownHeading } from "./reportView";

interface Props {
  period: ReportPeriod;
  rows: readonly PeriodRow[];
  summary: SalesSummary;
  currencySymbol: string;
}

/** The day or month breakdown; nothing without a row. */
export function BreakdownCard({ period, rows, summary, currencySymbol }: Props) {
  if (rows.length === 0) return null;
  const heading = breakdownHeading(period, rows);
  return (
    <section class="admin-card report-card" aria-labelledby="report-breakdown-title">
      <h2 id="report-breakdown-title" class="admin-section-title">
        {heading.title} <span class="report-muted">{heading.count}</span>
      </h2>
      <div class="report-table-scroll">
        <table class="report-table report-breakdown">
          <thead>
            <tr>
              <th scope="col">Date</th>
              <th scope="col">Tickets</th>
              <th scope="col">Members</th>
              <th scope="col" class="num">
                Revenue
              </th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.label}>
                <td>{row.label}</td>
                <td>{row.count}</td>
                <td>{row.members}</td>
                <td class="num">{formatMoney(row.revenue, currencySymbol)}</td>
              </tr>
            ))}
          </tbody>
          {rows.length > 1 && (
            <tfoot>
              <tr>
                <th scope="row">Total</th>
                <td>{summary.total_transactions}</td>
                <td>{summary.total_members}</td>
                <td class="num">{formatMoney(summary.total_revenue, currencySymbol)}</td>
              </tr>
            </tfoot>
          )}
        </table>
      </div>
    </section>
  );
}
