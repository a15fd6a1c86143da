import { describe, expect, it } from "vitest";
import { hostileTexts } from "../testing/hostileInputs";
import {
  amountText,
  commissionInput,
  expenseInput,
  isPartialPhone,
  isWrongAmount,
  parseAmount,
  phoneDigits,
} from "./entryFields";

describe("the phone field keeps only the first ten digits", () => {
  it.each([
    ["98765 43210", "9876543210"],
    ["98765-43210", "9876543210"],
    ["+91 98765 43210", "9198765432"],
    ["987654321012", "9876543210"],
    ["abc", ""],
    ["٩٨٧", ""],
  ])("%j keeps %j", (typed, kept) => {
    expect(phoneDigits(typed)).toBe(kept);
  });

  it.each([
    ["", false],
    ["1", true],
    ["987654321", true],
    ["9876543210", false],
  ])("%j is partial: %s", (digits, partial) => {
    expect(isPartialPhone(digits)).toBe(partial);
  });

  it.each(hostileTexts)("takes %s apart to at most ten digits", (_name, text) => {
    expect(phoneDigits(text)).toMatch(/^\d{0,10}$/);
  });
});

describe("an amount is a plain decimal greater than 0", () => {
  it.each([
    ["250", 250],
    ["80.50", 80.5],
    ["0.01", 0.01],
    ["12.", 12],
    [".5", 0.5],
    [" 45 ", 45],
    ["0010", 10],
    ["9999999999.99", 9999999999.99],
  ])("%j reads %d", (text, amount) => {
    expect(parseAmount(text)).toBe(amount);
    expect(isWrongAmount(text)).toBe(false);
  });

  it.each([
    "1e3",
    "0x10",
    "0b11",
    "1,000",
    "1.005",
    "-5",
    "+5",
    "0",
    "0.00",
    ".",
    "Infinity",
    "NaN",
    "12 34",
    "₹50",
    "10000000000",
    "  ",
  ])("%j is not an amount", (text) => {
    expect(parseAmount(text)).toBeNull();
    expect(isWrongAmount(text)).toBe(true);
  });

  it("leaves an empty field without a message", () => {
    expect(isWrongAmount("")).toBe(false);
  });

  it.each(hostileTexts)("refuses %s", (_name, text) => {
    expect(parseAmount(text)).toBeNull();
  });

  it.each([
    [150, "150"],
    [80.5, "80.5"],
    [10.125, "10.13"],
    [0.1 + 0.2, "0.3"],
  ])("%d is written back as %j", (amount, text) => {
    expect(amountText(amount)).toBe(text);
  });
});

describe("what the forms hand to the store", () => {
  const commission = {
    name: "  Ravi  ",
    phone: "9876543210",
    amount: "250",
    notes: "  ",
    fromDrawer: true,
  };

  it("a commission: name and notes trimmed, empty notes as null, the day and currency given", () => {
    expect(commissionInput(commission, "INR", "2026-12-15")).toEqual({
      person_name: "Ravi",
      phone: "9876543210",
      amount: 250,
      currency: "INR",
      date: "2026-12-15",
      notes: null,
      from_drawer: true,
    });
  });

  it.each([
    ["a blank name", { name: " \t" }],
    ["nine digits", { phone: "987654321" }],
    ["a phone that is not digits", { phone: "98765O3210" }],
    ["no amount", { amount: "" }],
    ["1e3 as the amount", { amount: "1e3" }],
    ["a zero amount", { amount: "0" }],
  ])("no commission with %s", (_name, change) => {
    expect(commissionInput({ ...commission, ...change }, "INR", "2026-12-15")).toBeNull();
  });

  it("an expense: category and notes null when blank", () => {
    const fields = {
      description: " Tea ",
      category: " ",
      amount: "80.50",
      notes: "staff ",
      fromDrawer: false,
    };
    expect(expenseInput(fields, "INR", "2026-12-15")).toEqual({
      description: "Tea",
      amount: 80.5,
      currency: "INR",
      category: null,
      date: "2026-12-15",
      notes: "staff",
      from_drawer: false,
    });
    expect(expenseInput({ ...fields, description: "" }, "INR", "2026-12-15")).toBeNull();
    expect(expenseInput({ ...fields, amount: "0x10" }, "INR", "2026-12-15")).toBeNull();
  });
});
