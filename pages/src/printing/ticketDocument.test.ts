// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { defaultSettings } from "../store";
import type { Settings } from "../store/types";
import { buildTicketDocument, escapeHtml, stripCssSpecials } from "./ticketDocument";
import type { TicketPrintData } from "./ticketPrintData";

const base: TicketPrintData = {
  number: "20250314-ZUVO-007",
  member_count: 3,
  total_price: 300,
  member_price: 100,
  date: "14/03/2025",
  time: "09:05:07",
  payment_method: "cash",
  member_mode: "members",
};

function render(ticket: Partial<TicketPrintData>, settings: Partial<Settings> = {}) {
  const html = buildTicketDocument({ ...base, ...ticket }, { ...defaultSettings, ...settings });
  const doc = new DOMParser().parseFromString(html, "text/html");
  const texts = (selector: string) =>
    [...doc.querySelectorAll(selector)].map((el) => el.textContent ?? "");
  return { html, doc, texts };
}

describe("buildTicketDocument per counting mode", () => {
  it.each([
    {
      mode: "members",
      ticket: { member_mode: "members", member_count: 1, total_price: 100 },
      boxes: ["1Members"],
      lines: ["1 Member × ₹100.00 = ₹100.00"],
      gap: null,
    },
    {
      mode: "members, several",
      ticket: { member_mode: "members", member_count: 3, total_price: 300 },
      boxes: ["3Members"],
      lines: ["3 Members × ₹100.00 = ₹300.00"],
      gap: null,
    },
    {
      mode: "adult_child without children",
      ticket: {
        member_mode: "adult_child",
        member_count: 2,
        total_price: 200,
        adult_count: 2,
        adult_price: 100,
        child_count: 0,
        child_price: 50,
      },
      boxes: ["2Adults"],
      lines: ["2 Adults × ₹100.00 = ₹200.00"],
      gap: "gap:8px",
    },
    {
      mode: "adult_child",
      ticket: {
        member_mode: "adult_child",
        member_count: 4,
        total_price: 250,
        adult_count: 1,
        adult_price: 100,
        child_count: 3,
        child_price: 50,
      },
      boxes: ["1Adults", "3Children"],
      lines: ["1 Adult × ₹100.00 = ₹100.00", "3 Children × ₹50.00 = ₹150.00"],
      gap: "gap:8px",
    },
    {
      mode: "male_female_child without males",
      ticket: {
        member_mode: "male_female_child",
        member_count: 3,
        total_price: 250,
        male_count: 0,
        male_price: 100,
        female_count: 2,
        female_price: 100,
        child_count: 1,
        child_price: 50,
      },
      boxes: ["2Female", "1Children"],
      lines: ["2 Females × ₹100.00 = ₹200.00", "1 Child × ₹50.00 = ₹50.00"],
      gap: "gap:8px",
    },
    {
      mode: "male_female_child, one each",
      ticket: {
        member_mode: "male_female_child",
        member_count: 3,
        total_price: 262.5,
        male_count: 1,
        male_price: 100,
        female_count: 1,
        female_price: 112.5,
        child_count: 1,
        child_price: 50,
      },
      boxes: ["1Male", "1Female", "1Children"],
      lines: [
        "1 Male × ₹100.00 = ₹100.00",
        "1 Female × ₹112.50 = ₹112.50",
        "1 Child × ₹50.00 = ₹50.00",
      ],
      gap: "gap:8px",
    },
  ] as const)("$mode: person boxes and price lines", ({ ticket, boxes, lines, gap }) => {
    const { doc, texts } = render(ticket);
    expect(texts(".persons .pbox")).toEqual(boxes);
    expect(texts(".bk-line")).toEqual(lines);
    expect(doc.querySelector(".persons")?.getAttribute("style")).toBe(gap);
    expect(doc.querySelector(".pbox .num")?.getAttribute("style")).toBe("color:#8B5E3C");
  });

  it("writes the multiplication sign as an entity", () => {
    expect(render({}).html).toContain("3 Members &times; ₹100.00 = ₹300.00");
  });
});

describe("buildTicketDocument layout", () => {
  it("lays out the body in order with number, date and time shown", () => {
    const { doc, texts } = render({ payment_method: "upi", total_price: 150.5 });
    const body = [...doc.querySelectorAll(".ticket-body > *")].map((el) => el.className);
    expect(body).toEqual([
      "div-dot",
      "serial",
      "row",
      "row",
      "row",
      "div-dot",
      "persons",
      "div-dot",
      "bk-line",
      "div-dot",
      "row price-area",
      "amount-words",
    ]);
    expect(texts(".row .lbl")).toEqual(["Date", "Time", "Payment", "Total Amount"]);
    // The number on a line of its own under its label, never broken.
    expect(texts(".serial > *")).toEqual(["Ticket No.", "20250314-ZUVO-007"]);
    expect(doc.querySelector(".serial-number")?.className).toBe("mono serial-number");
    expect(texts(".val")).toEqual(["14/03/2025", "09:05:07"]);
    expect(doc.querySelector(".pay-badge")?.className).toBe("pay-badge pay-upi");
    expect(texts(".pay-badge")).toEqual(["UPI"]);
    expect(texts(".price")).toEqual(["₹150.50"]);
    expect(texts(".amount-words")).toEqual([
      "Amount in WordsOne Hundred Fifty Rupees and Fifty Paise Only",
    ]);
  });

  it("leaves out number, date and time when Settings hide them", () => {
    const { doc } = render({}, { show_ticket_number: false, show_date_time: false });
    const body = [...doc.querySelectorAll(".ticket-body > *")].map((el) => el.className);
    expect(body.slice(0, 3)).toEqual(["div-dot", "row", "div-dot"]);
    expect(doc.querySelector(".serial")).toBeNull();
    expect(doc.querySelector(".ticket-body .row .lbl")?.textContent).toBe("Payment");
    expect(doc.querySelector(".pay-badge")?.className).toBe("pay-badge pay-cash");
  });

  it("omits an empty subtitle, logo and footer but keeps the venue lines", () => {
    const { doc, texts } = render(
      {},
      { ticket_subtitle: "", logo_url: "", footer_text: "", header_top: "", header_bottom: "" },
    );
    expect(doc.querySelector(".subtitle")).toBeNull();
    expect(doc.querySelector("img")).toBeNull();
    expect(doc.querySelector(".ticket-footer")).toBeNull();
    expect(texts(".venue-header > div")).toEqual(["", "ZUVO Duzov", ""]);
    expect(doc.querySelectorAll(".venue-header > div")).toHaveLength(3);
  });

  it("shows logo, subtitle and footer when set", () => {
    const { doc, texts } = render(
      {},
      { ticket_subtitle: "Gate 2", logo_url: "https://example.org/l.png", footer_text: "Bye" },
    );
    const img = doc.querySelector(".ticket-header img.logo");
    expect(img?.getAttribute("src")).toBe("https://example.org/l.png");
    expect(img?.getAttribute("alt")).toBe("logo");
    expect(texts(".ticket-header > div")).toEqual(["Duzov Ticket", "Gate 2"]);
    expect(texts(".ticket-footer")).toEqual(["Bye"]);
    expect(doc.querySelector(".ticket")?.lastElementChild?.className).toBe("ticket-footer");
  });

  it("prints markup in Settings as text", () => {
    const { doc, texts } = render(
      {},
      {
        header_title: "<b>Fort</b>",
        ticket_title: `A "quoted" & 'odd' <i>title</i>`,
        footer_text: "<script>alert(1)</script>",
        currency_symbol: "<s>",
        logo_url: `x" onerror="alert(1)`,
      },
    );
    expect(doc.querySelector("b, i, s, script")).toBeNull();
    expect(texts(".venue-title")).toEqual(["<b>Fort</b>"]);
    expect(texts("title")).toEqual([`A "quoted" & 'odd' <i>title</i>`]);
    expect(texts(".ticket-footer")).toEqual(["<script>alert(1)</script>"]);
    expect(texts(".price")).toEqual(["<s>300.00"]);
    expect(doc.querySelector("img")?.getAttributeNames()).toEqual(["class", "src", "alt"]);
  });

  it("cannot add style rules through a colour, font or paper value", () => {
    const { doc, html } = render(
      {},
      {
        primary_color: "#123456; background: red",
        font_family: `Arial}body{display:none`,
        background_color: "#fff'); x:(y",
      },
    );
    const css = doc.querySelector("style")?.textContent ?? "";
    expect(css).toContain("color:#123456 background: red}");
    expect(css).toContain("font-family:Arialbodydisplay:none;");
    expect(css).toContain("background:#fff x:y;");
    expect(doc.querySelector(".pbox .num")?.getAttribute("style")).toBe(
      "color:#123456 background: red",
    );
    expect(html).not.toContain("<script");
  });

  it("has the 2-inch page box outside the print rules", () => {
    const css = render({}).doc.querySelector("style")?.textContent ?? "";
    expect(css.trimEnd().endsWith("@page{size:2in auto;margin:0}")).toBe(true);
    expect(css).toMatch(/@media print\{[^@]*html,body\{width:2in;margin:0;display:block;/);
  });
});

describe("escaping", () => {
  it.each([
    [`a & b`, "a &amp; b"],
    [`<&>"'`, "&lt;&amp;&gt;&quot;&#39;"],
    ["&lt;", "&amp;lt;"],
  ])("escapeHtml(%s)", (input, output) => {
    expect(escapeHtml(input)).toBe(output);
  });

  it("stripCssSpecials removes exactly the ten characters", () => {
    expect(stripCssSpecials(`<>"'\\;{}()#8B5E3C, a:b/c`)).toBe("#8B5E3C, a:b/c");
  });
});
