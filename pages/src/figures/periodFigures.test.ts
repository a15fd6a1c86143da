import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { breakdown, memberCountLines, summarise, type SalesSummary } from "./periodFigures";
import { sale } from "../testing/reportFixtures";

useIndiaClock();

describe("summarise", () => {
  it("counts a sale without a payment method as cash and every other method as UPI", () => {
    const legacy = sale({
      transaction_date: "2026-01-10T05:00:00.000Z",
      total_amount: 100,
      member_count: 2,
    });
    delete legacy.payment_method;
    const summary = summarise([
      legacy,
      sale({
        transaction_date: "2026-01-10T06:00:00.000Z",
        payment_method: "cash",
        total_amount: 40.5,
        member_count: 1,
      }),
      sale({
        transaction_date: "2026-01-10T07:00:00.000Z",
        payment_method: "upi",
        total_amount: 70,
        member_count: 3,
      }),
      sale({
        transaction_date: "2026-01-10T08:00:00.000Z",
        payment_method: "card",
        total_amount: 9.25,
        member_count: 1,
      }),
    ]);
    expect(summary).toEqual<SalesSummary>({
      total_transactions: 4,
      total_members: 7,
      total_revenue: 219.75,
      cash_revenue: 140.5,
      upi_revenue: 79.25,
      cash_count: 2,
      upi_count: 2,
      total_adults: 0,
      total_children: 0,
      total_males: 0,
      total_females: 0,
    });
  });

  it("adds the counts of each mode, a missing count adding nothing", () => {
    const summary = summarise([
      sale({
        transaction_date: "2026-01-10T05:00:00.000Z",
        adult_count: 2,
        child_count: 1,
        member_count: 3,
      }),
      sale({
        transaction_date: "2026-01-10T05:00:00.000Z",
        male_count: 1,
        female_count: 2,
        member_count: 3,
      }),
      sale({ transaction_date: "2026-01-10T05:00:00.000Z", child_count: 4, member_count: 4 }),
    ]);
    expect(summary).toMatchObject({
      total_adults: 2,
      total_children: 5,
      total_males: 1,
      total_females: 2,
      total_members: 10,
    });
  });

  it("gives zeros for no sales", () => {
    expect(Object.values(summarise([])).every((v) => v === 0)).toBe(true);
  });
});

describe("memberCountLines", () => {
  const summary = {
    ...summarise([]),
    total_members: 9,
    total_adults: 1,
    total_children: 2,
    total_males: 3,
    total_females: 4,
  };
  it.each([
    ["members", [["Total Members", 9]]],
    [
      "adult_child",
      [
        ["Total Adults", 1],
        ["Total Children", 2],
        ["Total Persons", 9],
      ],
    ],
    [
      "male_female_child",
      [
        ["Total Males", 3],
        ["Total Females", 4],
        ["Total Children", 2],
        ["Total Persons", 9],
      ],
    ],
  ] as const)("%s", (mode, lines) => {
    expect(memberCountLines(summary, mode)).toEqual(lines);
  });
});

describe("breakdown", () => {
  // Newest first, as the store keeps them; 18:45 UTC on the 9th is the 10th in India.
  const sales = [
    sale({ transaction_date: "2026-03-02T10:00:00.000Z", total_amount: 10, member_count: 1 }),
    sale({ transaction_date: "2026-01-10T04:00:00.000Z", total_amount: 25.5, member_count: 2 }),
    sale({ transaction_date: "2026-01-09T18:45:00.000Z", total_amount: 30, member_count: 3 }),
    sale({ transaction_date: "2026-01-09T18:00:00.000Z", total_amount: 5, member_count: 1 }),
  ];

  it("groups by local day, oldest first, with en-IN day labels", () => {
    expect(breakdown(sales, "custom")).toEqual([
      { label: "Fri, 09 Jan", count: 1, members: 1, revenue: 5 },
      { label: "Sat, 10 Jan", count: 2, members: 5, revenue: 55.5 },
      { label: "Mon, 02 Mar", count: 1, members: 1, revenue: 10 },
    ]);
  });

  it("groups This Year by local month with month labels", () => {
    expect(breakdown(sales, "year")).toEqual([
      { label: "Jan 2026", count: 3, members: 6, revenue: 60.5 },
      { label: "Mar 2026", count: 1, members: 1, revenue: 10 },
    ]);
  });

  it("gives no rows for no sales", () => {
    expect(breakdown([], "today")).toEqual([]);
  });
});
