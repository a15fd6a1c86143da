// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { defaultSettings } from "../store";
import type { Transaction } from "../store/types";
import { buildTicketDocument } from "./ticketDocument";
import { duplicatePrintData, ticketDateTime } from "./ticketPrintData";

describe("ticketDateTime", () => {
  it.each([
    [new Date(2025, 2, 4, 9, 5, 7), "04/03/2025", "09:05:07"],
    [new Date(2024, 11, 31, 23, 59, 59), "31/12/2024", "23:59:59"],
    [new Date(2025, 0, 1, 0, 0, 0), "01/01/2025", "00:00:00"],
  ])("%s", (date, day, time) => {
    expect(ticketDateTime(date)).toEqual({ date: day, time });
  });
});

describe("duplicatePrintData", () => {
  const sold = new Date(2025, 2, 14, 9, 5, 7);
  const stored = (fields: Partial<Transaction>): Transaction => ({
    id: "t-1",
    ticket_number: "20250314-ZUVO-007",
    transaction_date: sold.toISOString(),
    member_count: 3,
    member_price: 100,
    total_amount: 300,
    currency: "INR",
    payment_method: "upi",
    notes: null,
    total_persons: 3,
    created_at: sold.toISOString(),
    ...fields,
  });
  // The settings of the day of the reprint differ from those of the sale: the ticket's own figures print.
  const today = { ...defaultSettings, member_price: 999, adult_price: 999, child_price: 999 };

  it.each([
    { mode: "members", ticket: stored({}), boxes: ["3Members"] },
    {
      mode: "adult_child",
      ticket: stored({
        member_price: 0,
        member_count: 3,
        adult_count: 2,
        adult_price: 120,
        child_count: 1,
        child_price: 60,
      }),
      boxes: ["2Adults", "1Children"],
    },
    {
      mode: "male_female_child",
      ticket: stored({
        member_price: 0,
        male_count: 1,
        male_price: 100,
        female_count: 2,
        female_price: 100,
        child_count: 0,
        child_price: 50,
      }),
      boxes: ["1Male", "2Female"],
    },
  ])("prints the $mode ticket as sold, under DUPLICATE and the moment of the reprint", (c) => {
    const html = buildTicketDocument(
      duplicatePrintData(c.ticket, new Date(2025, 2, 15, 18, 30, 0)),
      today,
    );
    const doc = new DOMParser().parseFromString(html, "text/html");
    const text = (selector: string) => doc.querySelector(selector)?.textContent ?? "";
    const first = doc.querySelector(".ticket")?.firstElementChild;
    expect(first?.className).toBe("duplicate");
    expect(text(".duplicate")).toBe("DUPLICATEReprinted 15/03/2025 18:30:00");
    expect(text(".serial-number")).toBe("20250314-ZUVO-007");
    expect(html).toContain("14/03/2025");
    expect(html).toContain("09:05:07");
    expect([...doc.querySelectorAll(".pbox")].map((b) => b.textContent)).toEqual(c.boxes);
    expect(text(".price")).toBe("₹300.00");
    expect(text(".pay-badge")).toBe("UPI");
  });

  it("leaves a ticket sold now without the mark", () => {
    const html = buildTicketDocument(
      { ...duplicatePrintData(stored({}), sold), duplicate: undefined },
      today,
    );
    expect(html).not.toContain("DUPLICATE");
  });
});
