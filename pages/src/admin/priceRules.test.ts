import { describe, expect, it } from "vitest";
import { hostileTexts } from "../testing/hostileInputs";
import { NEGATIVE, NOT_A_NUMBER, currencyCode, readPrice } from "./priceRules";

describe("a price as typed", () => {
  it.each([
    ["120", 120],
    ["49.50", 49.5],
    [" 7 ", 7],
    ["", 0],
    ["0", 0],
    ["-0", 0],
    ["1e3", 1000],
  ])("%j is %d", (text, value) => {
    expect(readPrice(text)).toEqual({ ok: true, value });
  });

  it.each([
    ["-5", NEGATIVE],
    ["-0.01", NEGATIVE],
    ["abc", NOT_A_NUMBER],
    ["12abc", NOT_A_NUMBER],
    ["1e400", NOT_A_NUMBER],
    ["Infinity", NOT_A_NUMBER],
  ])("%j is refused", (text, message) => {
    expect(readPrice(text)).toEqual({ ok: false, message });
  });

  it("is refused when the field itself cannot hold the text as a number", () => {
    expect(readPrice("", true)).toEqual({ ok: false, message: NOT_A_NUMBER });
  });

  it("never gives a negative or non-finite price for hostile text", () => {
    for (const [, text] of hostileTexts) {
      const reading = readPrice(text);
      if (reading.ok) expect(Number.isFinite(reading.value) && reading.value >= 0).toBe(true);
    }
  });
});

describe("the currency code", () => {
  it.each([
    ["usd", "USD"],
    ["Rs", "RS"],
    ["", ""],
  ])("%j is kept as %j", (typed, stored) => {
    expect(currencyCode(typed)).toBe(stored);
  });
});
