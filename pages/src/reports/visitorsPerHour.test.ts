import { useIndiaClock } from "../testing/indiaClock";
import { describe, expect, it } from "vitest";
import { sale } from "../testing/reportFixtures";
import type { MemberMode, Transaction } from "../store/types";
import {
  busiestHourText,
  hourSpan,
  OUTSIDE_CATEGORIES,
  visitorsPerHour,
  VisitorsTally,
} from "./visitorsPerHour";

useIndiaClock();

/** A sale at a wall-clock time in India (UTC+5:30). */
const at = (local: string, fields: Partial<Transaction> = {}) =>
  sale({ transaction_date: new Date(`${local}+05:30`).toISOString(), ...fields });

/** The hours that have anyone, as "hour: persons of each series". */
function filledHours(tickets: Transaction[], mode: MemberMode, voided?: Set<string>) {
  const visitors = visitorsPerHour(tickets, mode, voided);
  const hours: Record<number, number[]> = {};
  visitors.totals.forEach((total, hour) => {
    if (total > 0) hours[hour] = visitors.series.map((s) => s.persons[hour]!);
  });
  return { labels: visitors.series.map((s) => s.label), hours, busiest: busiestHourText(visitors) };
}

// The host counts the sales PDF's chart by the same rule: host/tests/visitors_tally_test.cpp has
// these cases too.
describe("visitorsPerHour", () => {
  it.each<{
    name: string;
    mode: MemberMode;
    tickets: () => Transaction[];
    labels: string[];
    hours: Record<number, number[]>;
    busiest: string;
  }>([
    {
      name: "an empty period",
      mode: "members",
      tickets: () => [],
      labels: ["Members"],
      hours: {},
      busiest: "No visitors in this period",
    },
    {
      name: "one hour, two tickets",
      mode: "members",
      tickets: () => [
        at("2026-01-10T11:05:00", { member_count: 3 }),
        at("2026-01-10T11:59:59", { member_count: 4 }),
      ],
      labels: ["Members"],
      hours: { 11: [7] },
      busiest: "Busiest hour: 11:00\u201312:00, 7 persons",
    },
    {
      name: "a tie goes to the earlier hour",
      mode: "members",
      tickets: () => [
        at("2026-01-10T16:10:00", { member_count: 5 }),
        at("2026-01-10T09:30:00", { member_count: 5 }),
        at("2026-01-11T12:00:00", { member_count: 2 }),
      ],
      labels: ["Members"],
      hours: { 9: [5], 12: [2], 16: [5] },
      busiest: "Busiest hour: 09:00\u201310:00, 5 persons",
    },
    {
      name: "23:59 and 00:00 fall in the last and the first hour, on the counter's clock",
      mode: "members",
      tickets: () => [
        at("2026-01-10T23:59:00", { member_count: 1 }),
        at("2026-01-11T00:00:00", { member_count: 2 }),
      ],
      labels: ["Members"],
      hours: { 0: [2], 23: [1] },
      busiest: "Busiest hour: 00:00\u201301:00, 2 persons",
    },
    {
      name: "adults and children",
      mode: "adult_child",
      tickets: () => [
        at("2026-01-10T10:15:00", { member_count: 3, adult_count: 2, child_count: 1 }),
        at("2026-01-10T10:45:00", { member_count: 1, adult_count: 1, child_count: 0 }),
        at("2026-01-10T14:00:00", { member_count: 4, adult_count: 0, child_count: 4 }),
      ],
      labels: ["Adults", "Children"],
      hours: { 10: [3, 1], 14: [0, 4] },
      busiest: "Busiest hour: 10:00\u201311:00, 4 persons",
    },
    {
      name: "males, females and children",
      mode: "male_female_child",
      tickets: () => [
        at("2026-01-10T18:20:00", {
          member_count: 6,
          male_count: 1,
          female_count: 2,
          child_count: 3,
        }),
      ],
      labels: ["Males", "Females", "Children"],
      hours: { 18: [1, 2, 3] },
      busiest: "Busiest hour: 18:00\u201319:00, 6 persons",
    },
    {
      name: "a ticket of an earlier mode counts its party outside the categories",
      mode: "adult_child",
      tickets: () => [
        at("2026-01-10T08:00:00", { member_count: 2 }),
        at("2026-01-10T08:30:00", { member_count: 2, adult_count: 1, child_count: 1 }),
      ],
      labels: ["Adults", "Children", OUTSIDE_CATEGORIES],
      hours: { 8: [1, 1, 2] },
      busiest: "Busiest hour: 08:00\u201309:00, 4 persons",
    },
    {
      name: "an evening in UTC is the next day's first hour in India",
      mode: "members",
      tickets: () => [sale({ transaction_date: "2026-01-10T18:45:00.000Z", member_count: 2 })],
      labels: ["Members"],
      hours: { 0: [2] },
      busiest: "Busiest hour: 00:00–01:00, 2 persons",
    },
    {
      name: "one person in the busiest hour",
      mode: "members",
      tickets: () => [at("2026-01-10T23:10:00", { member_count: 1 })],
      labels: ["Members"],
      hours: { 23: [1] },
      busiest: "Busiest hour: 23:00\u201300:00, 1 person",
    },
  ])("$name", ({ mode, tickets, labels, hours, busiest }) => {
    expect(filledHours(tickets(), mode)).toEqual({ labels, hours, busiest });
  });

  it("leaves voided tickets out", () => {
    const kept = at("2026-01-10T12:00:00", { member_count: 2 });
    const voided = at("2026-01-10T13:00:00", { member_count: 9 });
    expect(filledHours([kept, voided], "members", new Set([voided.id])).hours).toEqual({
      12: [2],
    });
  });

  it("passes over a ticket whose date does not read and counts no negative party", () => {
    const tickets = [
      sale({ transaction_date: "not a date", member_count: 3 }),
      at("2026-01-10T07:00:00", { member_count: -4 }),
      at("2026-01-10T07:30:00", { member_count: 2 }),
    ];
    expect(filledHours(tickets, "members").hours).toEqual({ 7: [2] });
  });

  it("tallies batches as one list of the same tickets", () => {
    const tickets = Array.from({ length: 50 }, (_, i) =>
      at(
        `2026-01-${String(10 + (i % 5)).padStart(2, "0")}T${String(i % 24).padStart(2, "0")}:30:00`,
        {
          member_count: 1 + (i % 3),
          adult_count: i % 3,
          child_count: 1,
        },
      ),
    );
    const tally = new VisitorsTally("adult_child");
    for (let i = 0; i < tickets.length; i += 7) tally.add(tickets.slice(i, i + 7));
    const whole = visitorsPerHour(tickets, "adult_child");
    expect(tally.result()).toEqual(whole);
    expect(whole.totals.reduce((a, b) => a + b, 0)).toBe(
      tickets.reduce((sum, t) => sum + t.member_count, 0),
    );
  });

  it.each([
    [0, "00:00\u201301:00"],
    [11, "11:00\u201312:00"],
    [23, "23:00\u201300:00"],
  ])("hour %i spans %s", (hour, text) => {
    expect(hourSpan(hour)).toBe(text);
  });
});
