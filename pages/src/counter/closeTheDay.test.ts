import { describe, expect, it } from "vitest";
import { readCount, type CashCountText } from "./closeTheDay";

const typed = (over: Partial<CashCountText>): CashCountText => ({
  pieces: { note500: "2", coin1: "3" },
  openingFloat: "500",
  floatLeft: "500",
  ...over,
});

describe("the cash count as typed", () => {
  it("reads the pieces, blanks as 0, and both floats", () => {
    expect(readCount(typed({ floatLeft: "1003" }))).toMatchObject({
      ok: true,
      count: { note500: 2, note200: 0, coin1: 3 },
      opening: 500,
      left: 1003,
    });
  });

  it.each([
    [{ pieces: { note50: "2.5" } }, "The count of notes of ₹50 must be a whole number, 0 or more."],
    [{ pieces: { coin2: "-1" } }, "The count of coins of ₹2 must be a whole number, 0 or more."],
    [{ openingFloat: "5,00" }, "The opening float must be an amount such as 500 or 500.50."],
    [{ openingFloat: "10.005" }, "The opening float must be an amount such as 500 or 500.50."],
    [{ floatLeft: "abc" }, "The float left for tomorrow must be an amount such as 500 or 500.50."],
    // More left in the drawer than is in it cannot be.
    [{ floatLeft: "1003.01" }, "The float left for tomorrow cannot be more than the cash counted."],
  ])("refuses %j with what to mend", (over, problem) => {
    expect(readCount(typed(over))).toEqual({ ok: false, problem });
  });
});
