import { describe, expect, it } from "vitest";
import { ticketDateTime } from "./ticketPrintData";

describe("ticketDateTime", () => {
  it.each([
    [new Date(2025, 2, 4, 9, 5, 7), "04/03/2025", "09:05:07"],
    [new Date(2024, 11, 31, 23, 59, 59), "31/12/2024", "23:59:59"],
    [new Date(2025, 0, 1, 0, 0, 0), "01/01/2025", "00:00:00"],
  ])("%s", (date, day, time) => {
    expect(ticketDateTime(date)).toEqual({ date: day, time });
  });
});
