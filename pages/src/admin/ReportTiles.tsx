import { formatMoney } from "../reports";
import type { Settings } from "../store/types";
import type { PeriodRecords } from "./periodRecords";
import {
  entriesText,
  netRevenueClass,
  reportTiles,
  ticketsText,
  tileGridClass,
} from "./reportView";

interface Props {
  records: PeriodRecords;
  settings: Pick<Settings, "currency_symbol" | "member_mode">;
}

/** The summary tiles of the counting mode, the two payment tiles and the three deduction tiles. */
export function ReportTiles({ records, settings }: Props) {
  const sym = settings.currency_symbol;
  const { summary, deductions } = records;
  const tiles = reportTiles(summary, settings.member_mode, sym);
  return (
    <>
      <dl class={tileGridClass(tiles.length)} aria-label="Sales summary">
        {tiles.map((tile) => (
          <div
            key={tile.label}
            class={tile.money ? "report-tile report-tile-money" : "report-tile"}
          >
            <dt>{tile.label}</dt>
            <dd>{tile.value}</dd>
          </div>
        ))}
      </dl>
      <div class="report-chips report-chips-2" aria-label="Payments">
        <div class="rev-chip rev-chip-dark-cash">
          <span class="rev-chip-icon" aria-hidden="true">
            💵
          </span>
          <span class="rev-chip-title">Cash</span>
          <span class="rev-chip-value">{formatMoney(summary.cash_revenue, sym)}</span>
          <span class="rev-chip-note">{ticketsText(summary.cash_count)}</span>
        </div>
        <div class="rev-chip rev-chip-dark-upi">
          <span class="rev-chip-icon" aria-hidden="true">
            📱
          </span>
          <span class="rev-chip-title">UPI</span>
          <span class="rev-chip-value">{formatMoney(summary.upi_revenue, sym)}</span>
          <span class="rev-chip-note">{ticketsText(summary.upi_count)}</span>
        </div>
      </div>
      <div class="report-chips report-chips-3" aria-label="Deductions">
        <div class="rev-chip rev-chip-dark-commission">
          <span class="rev-chip-title">🤝 Commission</span>
          <span class="rev-chip-value">{formatMoney(deductions.totalCommissions, sym)}</span>
          <span class="rev-chip-note">{entriesText(deductions.commissions.length)}</span>
        </div>
        <div class="rev-chip rev-chip-dark-expense">
          <span class="rev-chip-title">💸 Expenses</span>
          <span class="rev-chip-value">{formatMoney(deductions.totalExpenses, sym)}</span>
          <span class="rev-chip-note">{entriesText(deductions.expenses.length)}</span>
        </div>
        <div class="rev-chip rev-chip-dark-net">
          <span class="rev-chip-title">Net Revenue</span>
          <span class={`rev-chip-value ${netRevenueClass(deductions.netRevenue)}`}>
            {formatMoney(deductions.netRevenue, sym)}
          </span>
          <span class="rev-chip-note">After deductions</span>
        </div>
      </div>
    </>
  );
}
