// The total of a ticket written out in words, in Indian grouping (crore, lakh,
// thousand), for the "Amount in Words" line of the printed ticket.

const units = [
  "",
  "One",
  "Two",
  "Three",
  "Four",
  "Five",
  "Six",
  "Seven",
  "Eight",
  "Nine",
  "Ten",
  "Eleven",
  "Twelve",
  "Thirteen",
  "Fourteen",
  "Fifteen",
  "Sixteen",
  "Seventeen",
  "Eighteen",
  "Nineteen",
];

const tens = ["", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"];

const CRORE = 10_000_000;
const LAKH = 100_000;
const THOUSAND = 1_000;

function twoDigits(n: number): string {
  if (n < 20) return units[n] ?? "";
  const last = n % 10;
  const word = tens[Math.floor(n / 10)] ?? "";
  return last === 0 ? word : `${word} ${units[last]}`;
}

/** Words for 0 to 1,999: "Fifteen Hundred" rather than "One Thousand Five Hundred". */
function hundreds(n: number): string {
  const parts: string[] = [];
  const h = Math.floor(n / 100);
  if (h !== 0) parts.push(`${units[h]} Hundred`);
  if (n % 100 !== 0) parts.push(twoDigits(n % 100));
  return parts.join(" ");
}

/**
 * Counts of 2,000 crore and more have no word in the hundreds rule, so the crore
 * count is itself written in Indian grouping: 20,000,000,000 is "Two Thousand Crore".
 */
function croreWords(crore: number): string {
  return crore < 2_000 ? hundreds(crore) : numberToWords(crore);
}

/** A whole number in words; "Zero" for 0, the empty text for negative or non-finite values. */
export function numberToWords(n: number): string {
  if (n === 0) return "Zero";
  if (!Number.isFinite(n) || n < 0) return "";
  const whole = Math.floor(n);
  const crore = Math.floor(whole / CRORE);
  const lakh = Math.floor((whole % CRORE) / LAKH);
  const thousand = Math.floor((whole % LAKH) / THOUSAND);
  const rest = whole % THOUSAND;
  const parts: string[] = [];
  if (crore !== 0) parts.push(`${croreWords(crore)} Crore`);
  if (lakh !== 0) parts.push(`${twoDigits(lakh)} Lakh`);
  if (thousand !== 0) parts.push(`${twoDigits(thousand)} Thousand`);
  if (rest !== 0) parts.push(hundreds(rest));
  // A fraction below one (0.4) leaves no group, yet it is still zero whole units.
  return parts.length === 0 ? "Zero" : parts.join(" ");
}

/** "One Hundred Fifty Rupees and Fifty Paise Only"; other codes use the code and "Cents". */
export function amountInWords(amount: number, currency: string): string {
  let whole = Math.trunc(amount);
  // Math.round, not floor(x + 0.5): the addition itself rounds 0.49999999999999994 up to 1.
  let hundredths = Math.round((amount - whole) * 100);
  // 0.996 rounds to a full unit, not to "One Hundred Paise".
  if (hundredths >= 100) {
    whole += 1;
    hundredths -= 100;
  }
  const unit = currency === "INR" ? "Rupees" : currency;
  const fraction = currency === "INR" ? "Paise" : "Cents";
  if (hundredths > 0) {
    return `${numberToWords(whole)} ${unit} and ${numberToWords(hundredths)} ${fraction} Only`;
  }
  return `${numberToWords(whole)} ${unit} Only`;
}
