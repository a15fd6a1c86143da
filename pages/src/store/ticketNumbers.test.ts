import { describe, expect, it } from "vitest";
import { ticketDayOf } from "./recordPlaces";
import { readTicketNumber, ticketNumber } from "./ticketNumbers";

describe("ticket numbers alone and in a venue", () => {
  it.each<[counter: string | null, serialId: string, count: number, number: string]>([
    [null, "20261215", 1, "20261215-ZUVO-001"],
    [null, "20261215", 42, "20261215-ZUVO-042"],
    [null, "20261231", 1234, "20261231-ZUVO-1234"],
    ["G2", "20261215", 1, "20261215-ZUVO-G2-001"],
    ["G", "20260101", 999, "20260101-ZUVO-G-999"],
    ["EAST", "20261215", 1000, "20261215-ZUVO-EAST-1000"],
    ["A1B2", "20261215", 7, "20261215-ZUVO-A1B2-007"],
  ])(
    "counter %s, day %s, serial %i: %s, read back to its parts",
    (counter, serialId, count, number) => {
      expect(ticketNumber(serialId, count, counter)).toBe(number);
      const day = `${serialId.slice(0, 4)}-${serialId.slice(4, 6)}-${serialId.slice(6)}`;
      expect(readTicketNumber(number)).toEqual({ day, counter, serial: count });
      expect(ticketDayOf({ ticket_number: number })).toBe(day);
    },
  );

  it.each([
    "",
    "20261215-ZUVO-01",
    "20261215-ZUVO-g2-001",
    "20261215-ZUVO-2G-001",
    "20261215-ZUVO-EAST5-001",
    "20261215-ZUVO-G2-",
    "20261215-ZUVO-G2-001 ",
    "20261215-zuvo-001",
    "2026121-ZUVO-001",
  ])("reads %j as no ticket number", (text) => {
    expect(readTicketNumber(text)).toBeNull();
  });

  it.each(["", "g2", "2G", "EAST5", "G-2", "G 2"])(
    "refuses to number with the counter code %j",
    (counter) => {
      expect(() => ticketNumber("20261215", 1, counter)).toThrow(/is not a counter code/);
    },
  );
});
