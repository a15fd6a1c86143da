// Closing the counter's day: the day's records read afresh at the press, the drawer's
// figures worked out from them and the count, the close recorded, and only a recorded close
// printed as the Z report.

import { closeDay, type NewDayClose } from "../store";
import { counterMode } from "../store/countingModes";
import type { DayClose, Settings } from "../store/types";
import {
  closeFigures,
  countedCash,
  drawerFigures,
  drawerMoneyOf,
  pieceCount,
  toPaise,
  DRAWER_PIECES,
  type CashCount,
} from "../figures";
import { buildZReportDocument } from "../printing/zReport";
import { readToday } from "./todayRecords";

/** The cash count as typed: a text per piece, and the two floats. */
export interface CashCountText {
  pieces: Readonly<Record<string, string>>;
  openingFloat: string;
  floatLeft: string;
}

export type ReadCount =
  | { ok: true; count: CashCount; opening: number; left: number }
  | {
      ok: false;
      problem: string;
    };

/** An amount as typed: at least 0, at most two decimals; null when it is not one. */
export function amountOf(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  if (!/^\d{1,9}(\.\d{1,2})?$/.test(trimmed)) return null;
  return Number(trimmed);
}

/** The count read from the fields, or the first field that does not read, in words. */
export function readCount(text: CashCountText): ReadCount {
  const count: Record<string, number> = {};
  for (const piece of DRAWER_PIECES) {
    const n = pieceCount(text.pieces[piece.key] ?? "");
    if (n === null) {
      const name = `${piece.kind === "note" ? "notes" : "coins"} of ₹${piece.value}`;
      return { ok: false, problem: `The count of ${name} must be a whole number, 0 or more.` };
    }
    count[piece.key] = n;
  }
  const opening = amountOf(text.openingFloat);
  if (opening === null) {
    return { ok: false, problem: "The opening float must be an amount such as 500 or 500.50." };
  }
  const left = amountOf(text.floatLeft);
  if (left === null) {
    return {
      ok: false,
      problem: "The float left for tomorrow must be an amount such as 500 or 500.50.",
    };
  }
  if (toPaise(left) > toPaise(countedCash(count))) {
    return {
      ok: false,
      problem: "The float left for tomorrow cannot be more than the cash counted.",
    };
  }
  return { ok: true, count, opening, left };
}

export type CloseOutcome =
  { ok: true; close: DayClose; document: string } | { ok: false; reason: string };

function reasonOf(error: unknown): string {
  if (error instanceof Error) return error.message || error.name;
  return String(error);
}

/** Records the close of the local day from the count as typed, and builds its Z report. */
export async function closeTheDay(
  text: CashCountText,
  ledger: { closeDay(close: NewDayClose, now?: Date): Promise<DayClose> } = { closeDay },
  now: Date = new Date(),
): Promise<CloseOutcome> {
  const read = readCount(text);
  if (!read.ok) return { ok: false, reason: `The day was not closed: ${read.problem}` };
  let settings: Settings;
  let close: DayClose;
  try {
    const records = await readToday(now);
    settings = records.settings;
    const figures = closeFigures(records, counterMode(settings), now);
    const drawer = drawerFigures(drawerMoneyOf(figures, read.opening), read.count);
    close = await ledger.closeDay(
      {
        counts: read.count,
        opening_float: read.opening,
        float_left: read.left,
        figures,
        expected: drawer.expected,
        counted: drawer.counted,
        difference: drawer.difference,
      },
      now,
    );
  } catch (error) {
    return { ok: false, reason: `The day was not closed: ${reasonOf(error)}` };
  }
  return { ok: true, close, document: buildZReportDocument(close, settings) };
}
