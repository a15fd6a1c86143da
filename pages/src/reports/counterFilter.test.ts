import { describe, expect, it } from "vitest";
import vectors from "../testing/ticket-counter-vectors.json";
import {
  ALL_COUNTERS,
  counterLabel,
  counterOfNumber,
  keepsNumber,
  keptTickets,
  NO_CODE,
  orderedCounters,
} from "./counterFilter";

describe("the counter of a ticket number", () => {
  // The host reads the same cases (ticket_row_test.cpp), so its documents list what the tab counts.
  it.each(vectors)("$number is counter '$counter'", ({ number, counter }) => {
    expect(counterOfNumber(number)).toBe(counter === "" ? NO_CODE : counter);
  });

  it.each([
    [ALL_COUNTERS, "20261215-ZUVO-G1-001", true],
    [ALL_COUNTERS, "20261215-ZUVO-001", true],
    ["G1", "20261215-ZUVO-G1-001", true],
    ["G1", "20261215-ZUVO-G12-001", false],
    ["G1", "20261215-ZUVO-001", false],
    [NO_CODE, "20261215-ZUVO-001", true],
    [NO_CODE, "20261215-ZUVO-G1-001", false],
  ])("filter %s keeps %s: %s", (filter, number, kept) => {
    expect(keepsNumber(filter, number)).toBe(kept);
  });

  it("keeps a counter's tickets in their order", () => {
    const tickets = ["20261215-ZUVO-G2-002", "20261215-ZUVO-G1-001", "20261215-ZUVO-G2-001"].map(
      (ticket_number) => ({ ticket_number }),
    );
    expect(keptTickets("G2", tickets).map((t) => t.ticket_number)).toEqual([
      "20261215-ZUVO-G2-002",
      "20261215-ZUVO-G2-001",
    ]);
    expect(keptTickets(ALL_COUNTERS, tickets)).toEqual(tickets);
  });
});

describe("the counters offered", () => {
  it("orders the codes as people count them, the numbers without a code last", () => {
    expect(orderedCounters(["G10", NO_CODE, "G2", "G1", "G2", "A"])).toEqual([
      "A",
      "G1",
      "G2",
      "G10",
      NO_CODE,
    ]);
  });

  it.each([
    [ALL_COUNTERS, "All counters"],
    ["G2", "Counter G2"],
    [NO_CODE, "No code (sold before the venue)"],
  ])("names %s '%s'", (filter, label) => {
    expect(counterLabel(filter)).toBe(label);
  });
});
