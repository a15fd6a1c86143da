// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { breakdown, summarise } from "../figures/periodFigures";
import { quietWrite, sealedPut } from "../store/recordIo";
import type { Transaction } from "../store/types";
import { freshStore } from "../testing/freshStore";
import { sale } from "../testing/reportFixtures";
import { readWorkbook } from "../testing/reportReadBack";
import { ALL_COUNTERS, NO_CODE, type CounterFilter } from "./counterFilter";
import { buildDocument } from "./reportJob";
import { buildDeductions } from "./ledger";

const NOW = new Date("2026-03-14T18:00:00+05:30");
useIndiaClock(NOW);

const numbers = [
  "20260314-ZUVO-G1-001",
  "20260314-ZUVO-G2-001",
  "20260314-ZUVO-004",
  "20260314-ZUVO-G2-002",
];
const tickets: Transaction[] = numbers.map((ticket_number, i) =>
  sale({ ticket_number, transaction_date: `2026-03-14T0${i + 4}:00:00.000Z`, total_amount: 100 }),
);

beforeEach(async () => {
  freshStore();
  await quietWrite(
    await Promise.all(
      tickets.map((t) => sealedPut("transaction", t.id, JSON.stringify(t), { day: "2026-03-14" })),
    ),
  );
});

/** The ticket numbers the sales workbook of the counter lists, built as the pages build it. */
async function listed(counter: CounterFilter): Promise<string[]> {
  const summary = summarise(tickets);
  const bytes = await buildDocument(
    {
      format: "xlsx",
      document: "sales",
      generatedAt: NOW.getTime(),
      report: {
        summary,
        rows: breakdown(tickets, "today"),
        periodLabel: "Today",
        currencySymbol: "₹",
        deductions: buildDeductions([], [], summary),
        memberMode: "members",
        counter,
      },
    },
    { fromDay: "2026-03-14", toDay: "2026-03-14", total: tickets.length },
    { onPage: true },
  );
  const sheet = (await readWorkbook(bytes)).find((s) => s.name === "Transactions");
  return (sheet?.rows ?? [])
    .flat()
    .filter((cell): cell is string => typeof cell === "string" && cell.includes("-ZUVO-"))
    .sort();
}

describe("one counter's sales document built by the pages", () => {
  it.each([
    [ALL_COUNTERS, [...numbers].sort()],
    ["G2", ["20260314-ZUVO-G2-001", "20260314-ZUVO-G2-002"]],
    ["G1", ["20260314-ZUVO-G1-001"]],
    [NO_CODE, ["20260314-ZUVO-004"]],
  ])("lists the tickets of %s", async (counter, expected) => {
    expect(await listed(counter)).toEqual(expected);
  });
});
