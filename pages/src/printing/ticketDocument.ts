// The printed entry ticket as one self-contained HTML document: no script, and
// nothing loaded but the logo. Every Settings text goes in as text, never as markup.

import { countingMode, hasSeveralCategories, type CountingCategory } from "../store/countingModes";
import type { CategoryFields, Settings } from "../store/types";
import { amountInWords } from "./amountInWords";
import type { TicketPrintData } from "./ticketPrintData";
import { ticketStyleSheet } from "./ticketStyle";

export function escapeHtml(text: string | null | undefined): string {
  return String(text ?? "")
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&#39;");
}

/** Removes the characters with which a value could close its declaration or rule. */
export function stripCssSpecials(value: string | null | undefined): string {
  return String(value ?? "").replace(/[<>"'\\;{}()]/g, "");
}

interface PersonEntry {
  count: number;
  category: CountingCategory;
  price: number;
}

/** Each category of the ticket's mode with its count and price; the members mode reads the member fields. */
function personEntries(ticket: TicketPrintData): PersonEntry[] {
  const fields = ticket as CategoryFields & Pick<TicketPrintData, "member_count" | "member_price">;
  return countingMode(ticket.member_mode).categories.map((category) => ({
    category,
    count: fields[category.countField] ?? 0,
    price: fields[category.priceField] ?? 0,
  }));
}

export function buildTicketDocument(ticket: TicketPrintData, settings: Settings): string {
  const primary = stripCssSpecials(settings.primary_color);
  const font = stripCssSpecials(settings.font_family);
  const paper = stripCssSpecials(settings.background_color);
  const symbol = escapeHtml(settings.currency_symbol);
  const words = escapeHtml(amountInWords(ticket.total_price, settings.currency));
  const money = (n: number) => `${symbol}${n.toFixed(2)}`;
  const dot = `<div class="div-dot"></div>`;
  const row = (label: string, value: string) =>
    `<div class="row"><span class="lbl">${label}</span>${value}</div>`;
  const box = (count: number, type: string) =>
    `<div class="pbox"><div class="num" style="color:${primary}">${count}</div><div class="type">${type}</div></div>`;

  // A ticket of several categories shows only those with people in them.
  const several = hasSeveralCategories(ticket.member_mode);
  const entries = personEntries(ticket).filter((e) => !several || e.count > 0);
  const persons =
    `<div class="persons"${several ? ` style="gap:8px"` : ""}>` +
    entries.map((e) => box(e.count, e.category.title)).join("") +
    `</div>`;
  const priceLines = entries.map(
    ({ count, category, price }) =>
      `${count} ${count === 1 ? category.singular : category.plural} &times; ${money(price)} = ${money(count * price)}`,
  );

  const payment =
    ticket.payment_method === "upi"
      ? `<span class="pay-badge pay-upi">UPI</span>`
      : `<span class="pay-badge pay-cash">Cash</span>`;

  const body = [
    dot,
    // The number stands whole on a line of its own, under its label, to be read at a glance.
    settings.show_ticket_number
      ? `<div class="serial"><span class="lbl">Ticket No.</span><span class="mono serial-number">${escapeHtml(ticket.number)}</span></div>`
      : "",
    settings.show_date_time
      ? row("Date", `<span class="val">${escapeHtml(ticket.date)}</span>`) +
        row("Time", `<span class="val">${escapeHtml(ticket.time)}</span>`)
      : "",
    row("Payment", payment),
    dot,
    persons,
    dot,
    priceLines.map((line) => `<div class="bk-line">${line}</div>`).join(""),
    dot,
    `<div class="row price-area"><span class="lbl">Total Amount</span><span class="price">${money(ticket.total_price)}</span></div>`,
    `<div class="amount-words"><span class="lbl-w">Amount in Words</span>${words}</div>`,
  ].join("");

  const logo = settings.logo_url
    ? `<img class="logo" src="${escapeHtml(settings.logo_url)}" alt="logo">`
    : "";
  const subtitle = settings.ticket_subtitle
    ? `<div class="subtitle">${escapeHtml(settings.ticket_subtitle)}</div>`
    : "";
  const footer = settings.footer_text
    ? `<div class="ticket-footer">${escapeHtml(settings.footer_text)}</div>`
    : "";

  // A reprint says so first, large, so it is not taken for a second entry.
  const duplicate = ticket.duplicate
    ? `<div class="duplicate"><div class="duplicate-mark">DUPLICATE</div>` +
      `<div class="duplicate-at">Reprinted ${escapeHtml(ticket.duplicate.date)} ${escapeHtml(ticket.duplicate.time)}</div></div>`
    : "";

  return (
    `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${escapeHtml(settings.ticket_title)}</title>` +
    `<style>${ticketStyleSheet({ primary, font, paper })}</style></head><body><div class="ticket">${duplicate}` +
    `<div class="venue-header"><div class="venue-top">${escapeHtml(settings.header_top)}</div>` +
    `<div class="venue-title">${escapeHtml(settings.header_title)}</div>` +
    `<div class="venue-bottom">${escapeHtml(settings.header_bottom)}</div></div>` +
    `<div class="ticket-header">${logo}<div class="title">${escapeHtml(settings.ticket_title)}</div>${subtitle}</div>` +
    `<div class="ticket-body">${body}</div>${footer}</div></body></html>`
  );
}
