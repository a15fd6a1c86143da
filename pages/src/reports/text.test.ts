import { describe, expect, it, vi } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { reportFileName } from "./saveDocument";
import { formatDateTime, formatMoney, generatedLine, pdfSafeText, roundMoney } from "./text";

useIndiaClock();

describe("pdfSafeText", () => {
  it.each([
    ["₹", "Rs."],
    ["₹1,200 €5 £3 ¥9 ₩7", "Rs.1,200 EUR5 GBP3 JPY9 KRW7"],
    ["Gate → Hall ↳ left", "Gate > Hall > left"],
    ["11:00\u201312:00 \u2014 busy", "11:00-12:00 - busy"],
    ["Ravi 😀", "Ravi ??"],
    ["Café naïve ×÷ ÿ", "Café naïve ×÷ ÿ"],
    ["क", "?"],
    ["€→\u0100", "EUR>?"],
    ["", ""],
  ])("%j becomes %j", (text, safe) => {
    expect(pdfSafeText(text)).toBe(safe);
  });
});

describe("formatDateTime", () => {
  it.each([
    ["2026-01-09T18:35:00.000Z", "10/01/2026  00:05"],
    ["2026-12-31T14:29:59.999Z", "31/12/2026  19:59"],
    ["2026-03-05T03:04:00.000Z", "05/03/2026  08:34"],
  ])("%s is %j in India", (iso, text) => {
    expect(formatDateTime(iso)).toBe(text);
  });
});

describe("money", () => {
  it.each([
    [1234567.5, "₹1234567.50"],
    [0, "₹0.00"],
    [-12.5, "₹-12.50"],
    [0.1 + 0.2 - 0.3 - 1e-16, "₹0.00"],
    [2.675, "₹2.67"],
  ])("%d shows as %j", (amount, text) => {
    expect(formatMoney(amount, "₹")).toBe(text);
  });

  it.each([
    [10.005, 10.01],
    [33.333333, 33.33],
    [-4.126, -4.13],
    [-0.001, 0],
  ])("%d rounds to %d", (amount, rounded) => {
    expect(roundMoney(amount)).toBe(rounded);
  });
});

describe("reportFileName", () => {
  it.each([
    // 05:00 in India on 11 March is still 10 March in UTC; the name follows India.
    ["2026-03-10T23:30:00.000Z", "ticket-report-", "pdf", "ticket-report-2026-03-11.pdf"],
    ["2026-03-11T18:29:00.000Z", "expenses-report-", "xlsx", "expenses-report-2026-03-11.xlsx"],
    ["2026-12-31T18:30:00.000Z", "commission-ledger-", "pdf", "commission-ledger-2027-01-01.pdf"],
  ] as const)("at %s: %s%s is %s", (instant, prefix, ext, name) => {
    expect(reportFileName(prefix, ext, new Date(instant))).toBe(name);
  });
});

describe("generatedLine", () => {
  it("turns the narrow space some locale data puts before AM/PM into a plain space", () => {
    const spy = vi
      .spyOn(Date.prototype, "toLocaleString")
      .mockReturnValue("15/12/2026, 5:11:22\u202FAM");
    try {
      const line = generatedLine(new Date());
      expect(line).toBe("Generated: 15/12/2026, 5:11:22 AM");
      expect(pdfSafeText(line)).toBe(line);
    } finally {
      spy.mockRestore();
    }
  });
});
