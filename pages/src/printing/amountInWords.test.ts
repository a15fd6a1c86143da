import { describe, expect, it } from "vitest";
import { amountInWords, numberToWords } from "./amountInWords";

describe("amountInWords", () => {
  it.each([
    [150, "INR", "One Hundred Fifty Rupees Only"],
    [150.5, "INR", "One Hundred Fifty Rupees and Fifty Paise Only"],
    [
      12_345_678,
      "INR",
      "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight Rupees Only",
    ],
    [1, "INR", "One Rupees Only"],
    [0.75, "INR", "Zero Rupees and Seventy Five Paise Only"],
    [0, "INR", "Zero Rupees Only"],
    [10.5, "EUR", "Ten EUR and Fifty Cents Only"],
    [10.29, "INR", "Ten Rupees and Twenty Nine Paise Only"],
    [0.996, "INR", "One Rupees Only"],
    [0.004999999999999999, "INR", "Zero Rupees Only"],
    [0.005, "INR", "Zero Rupees and One Paise Only"],
    [20_000_000_000, "INR", "Two Thousand Crore Rupees Only"],
  ])("%s %s reads %s", (amount, currency, words) => {
    expect(amountInWords(amount, currency)).toBe(words);
  });
});

describe("numberToWords", () => {
  it.each([
    [21, "Twenty One"],
    [105, "One Hundred Five"],
    [1_500, "One Thousand Five Hundred"],
    [100_000, "One Lakh"],
    [15_000_000_000, "Fifteen Hundred Crore"],
    [
      123_456_789_012,
      "Twelve Thousand Three Hundred Forty Five Crore Sixty Seven Lakh Eighty Nine Thousand Twelve",
    ],
    [99.9, "Ninety Nine"],
    [-5, ""],
    [Number.NaN, ""],
    [Number.POSITIVE_INFINITY, ""],
  ])("%s reads %s", (n, words) => {
    expect(numberToWords(n)).toBe(words);
  });
});
