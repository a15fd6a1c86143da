// Persons per hour of the day over a period, by the counting mode's categories: what the
// Reports tab draws and the sales PDF prints. A year's tickets arrive a page at a time,
// so the counts are kept as a tally that takes batches.

import { countingMode } from "../store/countingModes";
import type { MemberMode, Transaction } from "../store/types";

export const HOURS_OF_DAY = 24;

/** One bar series of the chart: a category of the mode, or the persons no category counts. */
export interface HourSeries {
  /** The category's plural ("Adults"), or "Not by category". */
  label: string;
  /** Persons in each hour of the day, 0 to 23. */
  persons: number[];
}

export interface VisitorsPerHour {
  mode: MemberMode;
  /**
   * The mode's categories in counting order, then "Not by category" when some ticket of the
   * period counted persons outside them (a ticket sold under an earlier mode).
   */
  series: HourSeries[];
  /** All persons in each hour: the bars' height. */
  totals: number[];
  /** The hour with the most persons, the earliest of a tie; null when nobody came. */
  busiest: { hour: number; persons: number } | null;
}

/** The label of the persons a ticket counts beyond its mode's categories. */
export const OUTSIDE_CATEGORIES = "Not by category";

const count = (value: unknown): number =>
  typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0;

const zeros = () => new Array<number>(HOURS_OF_DAY).fill(0);

/** Persons per hour, added to a batch at a time. */
export class VisitorsTally {
  private readonly categories;
  private readonly byCategory: number[][];
  private readonly outside = zeros();

  constructor(
    readonly mode: MemberMode,
    /** Ids of voided tickets, which count no one. */
    private readonly voided: ReadonlySet<string> = new Set(),
  ) {
    this.categories = countingMode(mode).categories;
    this.byCategory = this.categories.map(zeros);
  }

  add(tickets: Iterable<Transaction>): void {
    for (const t of tickets) {
      if (this.voided.has(t.id)) continue;
      const at = new Date(t.transaction_date);
      if (Number.isNaN(at.getTime())) continue;
      // The hour on the counter's clock: the ticket's instant in the local time zone.
      const hour = at.getHours();
      let inCategories = 0;
      this.categories.forEach((c, i) => {
        const persons = count(t[c.countField]);
        this.byCategory[i]![hour]! += persons;
        inCategories += persons;
      });
      // member_count is the party's whole size in every mode; what the categories miss shows apart.
      const rest = count(t.member_count) - inCategories;
      if (rest > 0) this.outside[hour]! += rest;
    }
  }

  result(): VisitorsPerHour {
    const series: HourSeries[] = this.categories.map((c, i) => ({
      label: c.plural,
      persons: [...this.byCategory[i]!],
    }));
    if (this.outside.some((n) => n > 0)) {
      series.push({ label: OUTSIDE_CATEGORIES, persons: [...this.outside] });
    }
    const totals = zeros().map((_, hour) => series.reduce((sum, s) => sum + s.persons[hour]!, 0));
    let busiest: VisitorsPerHour["busiest"] = null;
    totals.forEach((persons, hour) => {
      if (persons > 0 && (busiest === null || persons > busiest.persons)) {
        busiest = { hour, persons };
      }
    });
    return { mode: this.mode, series, totals, busiest };
  }
}

/** Persons per hour of the tickets, leaving out the voided ones. */
export function visitorsPerHour(
  tickets: Iterable<Transaction>,
  mode: MemberMode,
  voided: ReadonlySet<string> = new Set(),
): VisitorsPerHour {
  const tally = new VisitorsTally(mode, voided);
  tally.add(tickets);
  return tally.result();
}

const hourText = (hour: number) => `${String(hour % HOURS_OF_DAY).padStart(2, "0")}:00`;

/** "11:00–12:00"; the last hour ends at "00:00". */
export function hourSpan(hour: number): string {
  return `${hourText(hour)}\u2013${hourText(hour + 1)}`;
}

/** "Busiest hour: 11:00–12:00, 142 persons", or that nobody came. */
export function busiestHourText(visitors: VisitorsPerHour): string {
  const { busiest } = visitors;
  if (!busiest) return "No visitors in this period";
  const persons = busiest.persons === 1 ? "1 person" : `${busiest.persons} persons`;
  return `Busiest hour: ${hourSpan(busiest.hour)}, ${persons}`;
}
