import { describe, expect, it } from "vitest";
import type { TicketVoid, Transaction } from "../store/types";
import { ticketLines } from "./voidAtCounter";

const ticket = (id: string, ticket_number: string) => ({ id, ticket_number }) as Transaction;

describe("today's tickets searched by number", () => {
  it.each<[form: string, numbers: string[], search: string, found: string[]]>([
    ["alone", ["20261215-ZUVO-010", "20261215-ZUVO-001"], "001", ["20261215-ZUVO-001"]],
    ["alone", ["20261215-ZUVO-010", "20261215-ZUVO-001"], " zuvo-01 ", ["20261215-ZUVO-010"]],
    [
      "in a venue",
      ["20261215-ZUVO-G2-002", "20261215-ZUVO-G2-001", "20261215-ZUVO-G1-001"],
      "g2-00",
      ["20261215-ZUVO-G2-002", "20261215-ZUVO-G2-001"],
    ],
    [
      "in a venue",
      ["20261215-ZUVO-G2-002", "20261215-ZUVO-G2-001", "20261215-ZUVO-G1-001"],
      "G1",
      ["20261215-ZUVO-G1-001"],
    ],
    ["in a venue", ["20261215-ZUVO-EAST-001"], "", ["20261215-ZUVO-EAST-001"]],
  ])("%s: %j searched for %j", (_form, numbers, search, found) => {
    const tickets = numbers.map((n, i) => ticket(`t${i}`, n));
    const voids = [{ ticket_id: "t0", ticket_number: numbers[0] } as TicketVoid];
    const lines = ticketLines(tickets, voids, search);
    expect(lines.map((l) => l.ticket.ticket_number)).toEqual(found);
    for (const line of lines) expect(line.voided !== undefined).toBe(line.ticket.id === "t0");
  });
});
