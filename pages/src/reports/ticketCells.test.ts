import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { countingMode } from "../store/countingModes";
import type { MemberMode, Transaction } from "../store/types";
import ticketRowVectors from "../testing/ticket-row-vectors.json";
import { ticketCells } from "./ticketCells";

useIndiaClock(new Date("2026-01-10T18:00:00+05:30"));

// The same known answers the host's own ticket rows are checked against (ticket_row_test.cpp).
describe("ticketCells", () => {
  it.each(ticketRowVectors)("writes $ticket.ticket_number as the host does", (vector) => {
    const mode = vector.mode as MemberMode;
    const { categories, countColumn } = countingMode(mode);
    expect(categories.map((c) => c.countField)).toEqual(vector.countFields);
    expect(countColumn.joiner).toBe(vector.joiner);
    expect(ticketCells(vector.ticket as Transaction, mode, vector.symbol)).toEqual(vector.cells);
  });
});
