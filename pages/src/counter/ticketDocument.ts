// The printed entry ticket as one self-contained HTML document: no script, and
// nothing loaded but the logo. Every Settings text goes in as text, never as markup.

import type { Settings } from "../store/types";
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
  /** Word of the person box. */
  box: string;
  /** Word of the price line, for one and for several. */
  one: string;
  many: string;
  price: number;
}

function personEntries(ticket: TicketPrintData): PersonEntry[] {
  const child: PersonEntry = {
    count: ticket.child_count ?? 0,
    box: "Children",
    one: "Child",
    many: "Children",
    price: ticket.child_price ?? 0,
  };
  switch (ticket.member_mode) {
    case "adult_child":
      return [
        {
          count: ticket.adult_count ?? 0,
          box: "Adults",
          one: "Adult",
          many: "Adults",
          price: ticket.adult_price ?? 0,
        },
        child,
      ];
    case "male_female_child":
      return [
        {
          count: ticket.male_count ?? 0,
          box: "Male",
          one: "Male",
          many: "Males",
          price: ticket.male_price ?? 0,
        },
        {
          count: ticket.female_count ?? 0,
          box: "Female",
          one: "Female",
          many: "Females",
          price: ticket.female_price ?? 0,
        },
        child,
      ];
    default:
      return [];
  }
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

  const entries = personEntries(ticket).filter((entry) => entry.count > 0);
  let persons: string;
  let priceLines: string[];
  if (ticket.member_mode === "adult_child" || ticket.member_mode === "male_female_child") {
    persons = `<div class="persons" style="gap:8px">${entries.map((e) => box(e.count, e.box)).join("")}</div>`;
    priceLines = entries.map(
      (e) =>
        `${e.count} ${e.count === 1 ? e.one : e.many} &times; ${money(e.price)} = ${money(e.count * e.price)}`,
    );
  } else {
    const n = ticket.member_count;
    persons = `<div class="persons">${box(n, "Members")}</div>`;
    priceLines = [
      `${n} ${n === 1 ? "Member" : "Members"} &times; ${money(ticket.member_price)} = ${money(ticket.total_price)}`,
    ];
  }

  const payment =
    ticket.payment_method === "upi"
      ? `<span class="pay-badge pay-upi">UPI</span>`
      : `<span class="pay-badge pay-cash">Cash</span>`;

  const body = [
    dot,
    settings.show_ticket_number
      ? row("Ticket No.", `<span class="mono">${escapeHtml(ticket.number)}</span>`)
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

  return (
    `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${escapeHtml(settings.ticket_title)}</title>` +
    `<style>${ticketStyleSheet({ primary, font, paper })}</style></head><body><div class="ticket">` +
    `<div class="venue-header"><div class="venue-top">${escapeHtml(settings.header_top)}</div>` +
    `<div class="venue-title">${escapeHtml(settings.header_title)}</div>` +
    `<div class="venue-bottom">${escapeHtml(settings.header_bottom)}</div></div>` +
    `<div class="ticket-header">${logo}<div class="title">${escapeHtml(settings.ticket_title)}</div>${subtitle}</div>` +
    `<div class="ticket-body">${body}</div>${footer}</div></body></html>`
  );
}
