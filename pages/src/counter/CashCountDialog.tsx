import { Lock, TriangleAlert } from "lucide-preact";
import { createPortal } from "preact/compat";
import { useEffect, useRef, useState } from "preact/hooks";
import {
  DRAWER_PIECES,
  drawerFigures,
  drawerMoneyOf,
  type DrawerMoney,
  type DrawerPiece,
} from "../figures";
import { formatMoney, formatSignedMoney } from "../reports/text";
import { readCount, type CashCountText } from "./closeTheDay";
import "./cash-count-dialog.css";
import { useEscapeToCancel } from "../frame/useEscapeToCancel";

interface Props {
  symbol: string;
  /** The day's money as it stands, the float aside; null while it is read. */
  figures: Parameters<typeof drawerMoneyOf>[0] | null;
  /** The float the last close left, which the day opened with. */
  lastFloat: number;
  refusal: string | null;
  busy: boolean;
  onCancel: () => void;
  onClose: (text: CashCountText) => void;
}

function pieceLabel(piece: DrawerPiece, symbol: string): string {
  return `${piece.kind === "note" ? "Notes" : "Coins"} of ${symbol}${piece.value}`;
}

function PieceField(props: {
  piece: DrawerPiece;
  symbol: string;
  value: string;
  onInput: (text: string) => void;
}) {
  const id = `cash-count-${props.piece.key}`;
  return (
    <div class="cash-piece">
      <label for={id}>{`${props.symbol}${props.piece.value}`}</label>
      <input
        id={id}
        type="text"
        inputMode="numeric"
        aria-label={pieceLabel(props.piece, props.symbol)}
        placeholder="0"
        value={props.value}
        onInput={(e) => props.onInput(e.currentTarget.value)}
      />
    </div>
  );
}

/**
 * "Close Day": the notes and coins counted, the floats, and as they are typed what the
 * drawer holds, what it should hold and the difference.
 */
export function CashCountDialog(props: Props) {
  const [pieces, setPieces] = useState<Record<string, string>>({});
  const [openingFloat, setOpeningFloat] = useState(String(props.lastFloat));
  const [floatLeft, setFloatLeft] = useState(String(props.lastFloat));
  const first = useRef<HTMLDivElement>(null);
  const { onCancel } = props;

  useEffect(() => first.current?.querySelector("input")?.focus(), []);

  useEscapeToCancel(onCancel);

  const text: CashCountText = { pieces, openingFloat, floatLeft };
  const read = readCount(text);
  const money: DrawerMoney | null =
    props.figures && read.ok ? drawerMoneyOf(props.figures, read.opening) : null;
  const drawer = money && read.ok ? drawerFigures(money, read.count) : null;
  const show = (n: number) => formatMoney(n, props.symbol);
  const field = (piece: DrawerPiece) => (
    <PieceField
      key={piece.key}
      piece={piece}
      symbol={props.symbol}
      value={pieces[piece.key] ?? ""}
      onInput={(value) => setPieces((now) => ({ ...now, [piece.key]: value }))}
    />
  );

  return createPortal(
    <div
      class="cash-count-backdrop"
      onClick={(e) => {
        if (e.target === e.currentTarget) onCancel();
      }}
    >
      <form
        class="cash-count-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby="cash-count-title"
        onSubmit={(e) => {
          e.preventDefault();
          if (!props.busy) props.onClose(text);
        }}
      >
        <h2 id="cash-count-title">Close Day — Cash Count</h2>
        <div class="cash-pieces" ref={first}>
          <fieldset>
            <legend>Notes</legend>
            {DRAWER_PIECES.filter((p) => p.kind === "note").map(field)}
          </fieldset>
          <fieldset>
            <legend>Coins</legend>
            {DRAWER_PIECES.filter((p) => p.kind === "coin").map(field)}
          </fieldset>
        </div>
        <div class="cash-floats">
          <label>
            Opening float
            <input
              type="text"
              inputMode="decimal"
              value={openingFloat}
              onInput={(e) => setOpeningFloat(e.currentTarget.value)}
            />
          </label>
          <label>
            Float left for tomorrow
            <input
              type="text"
              inputMode="decimal"
              value={floatLeft}
              onInput={(e) => setFloatLeft(e.currentTarget.value)}
            />
          </label>
        </div>
        {money && (
          <ul class="cash-expected-lines" aria-label="How the expected cash is made">
            <li>
              <span>Opening float</span>
              <span>{show(money.openingFloat)}</span>
            </li>
            <li>
              <span>Cash tickets</span>
              <span>{`+${show(money.cashTickets)}`}</span>
            </li>
            <li>
              <span>Voided cash</span>
              <span>{`-${show(money.voidedCash)}`}</span>
            </li>
            <li>
              <span>Commissions from the drawer</span>
              <span>{`-${show(money.commissionsPaid)}`}</span>
            </li>
            <li>
              <span>Expenses from the drawer</span>
              <span>{`-${show(money.expensesPaid)}`}</span>
            </li>
          </ul>
        )}
        <dl class="cash-figures" aria-live="polite">
          <div>
            <dt>Counted</dt>
            <dd>{drawer ? show(drawer.counted) : "—"}</dd>
          </div>
          <div>
            <dt>Expected</dt>
            <dd>{drawer ? show(drawer.expected) : "—"}</dd>
          </div>
          <div
            class={drawer && drawer.difference < 0 ? "cash-difference short" : "cash-difference"}
          >
            <dt>Difference</dt>
            <dd>{drawer ? formatSignedMoney(drawer.difference, props.symbol) : "—"}</dd>
          </div>
        </dl>
        {!read.ok && <p class="cash-count-problem">{read.problem}</p>}
        {props.refusal && (
          <div class="cash-count-failure" role="alert">
            <TriangleAlert size={18} aria-hidden="true" />
            <p>{props.refusal}</p>
          </div>
        )}
        <p class="cash-count-note">
          A closed day takes no more tickets until an admin reopens it. The Z report prints on the
          ticket printer.
        </p>
        <div class="cash-count-actions">
          <button type="button" class="btn btn-outline" onClick={onCancel}>
            Cancel
          </button>
          <button
            type="submit"
            class="btn btn-primary"
            disabled={props.busy || !read.ok || props.figures === null}
          >
            <Lock size={16} aria-hidden="true" />
            Close Day
          </button>
        </div>
      </form>
    </div>,
    document.body,
  );
}
