import type { ComponentChildren } from "preact";
import { formatMoney } from "../reports/text";
import { totalLine, type BreakdownLine } from "../printing/party";
import "./price-breakdown.css";

/** The breakdown lines, anything given between, a divider, the total line and the total. */
export function PriceBreakdown(props: {
  lines: BreakdownLine[];
  persons: number;
  total: number;
  symbol: string;
  color: string;
  children?: ComponentChildren;
}) {
  return (
    <>
      <ul class="breakdown-lines">
        {props.lines.map((line) => (
          <li key={line.key} class="breakdown-line" style={{ color: props.color }}>
            <span>{line.label}</span>
            <span>{formatMoney(line.amount, props.symbol)}</span>
          </li>
        ))}
      </ul>
      {props.children}
      <hr class="breakdown-divider" />
      <div class="breakdown-total">
        <span class="breakdown-total-line">{totalLine(props.persons)}</span>
        <span class="breakdown-total-amount" style={{ color: props.color }}>
          {formatMoney(props.total, props.symbol)}
        </span>
      </div>
    </>
  );
}
