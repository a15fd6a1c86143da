// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { breakdown, summarise } from "../figures/periodFigures";
import { setPlatform } from "../platform";
import { commission, expense } from "../testing/reportFixtures";
import { pdfPages, readWorkbook } from "../testing/reportReadBack";
import { buildDeductions } from "./ledger";
import type { DocumentOrder } from "./reportDocument";
import { exportDocument } from "./reportJob";

const NOW = new Date("2026-03-14T10:05:00+05:30");
useIndiaClock(NOW);

const common = { generatedAt: NOW.getTime() };
const ledgerOrder = (format: "pdf" | "xlsx"): DocumentOrder => ({
  ...common,
  format,
  document: "ledger",
  commissions: [commission({ person_name: "रमेश कुमार", amount: 250, date: "2026-03-14" })],
  periodLabel: "Today",
  currencySymbol: "₹",
});
const expensesOrder: DocumentOrder = {
  ...common,
  format: "pdf",
  document: "expenses",
  expenses: [expense({ description: "முருகன் தேநீர்", amount: 40, date: "2026-03-14" })],
  periodLabel: "Today",
  currencySymbol: "₹",
};

// A sales report of a day without tickets: the host does not read tickets, so it is built here.
const summary = summarise([]);
const salesOrder: DocumentOrder = {
  ...common,
  format: "pdf",
  document: "sales",
  report: {
    summary,
    rows: breakdown([], "today"),
    periodLabel: "Today",
    currencySymbol: "₹",
    deductions: buildDeductions([], [], summary),
    memberMode: "members",
  },
};

/** The first page's first line of a PDF, or the first sheet's name of a workbook. */
async function titleOf(bytes: Uint8Array, format: "pdf" | "xlsx"): Promise<string> {
  if (format === "pdf") return pdfPages(bytes)[0]!.trim().split("\n")[0]!.trim();
  return (await readWorkbook(bytes))[0]!.name;
}

/** The browser's downloads, caught at the temporary link's click. */
let downloads: { name: string; bytes: Promise<Uint8Array> }[];
const onClick = (event: Event) => {
  const link = event.target as HTMLAnchorElement;
  const bytes = blobs.get(link.href)!.arrayBuffer();
  downloads.push({ name: link.download, bytes: bytes.then((buffer) => new Uint8Array(buffer)) });
  event.preventDefault();
};
const blobs = new Map<string, Blob>();

beforeEach(() => {
  downloads = [];
  setPlatform(undefined);
  vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
    const url = `blob:report-${blobs.size}`;
    blobs.set(url, blob as Blob);
    return url;
  });
  vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
  document.addEventListener("click", onClick, true);
});

afterEach(() => {
  document.removeEventListener("click", onClick, true);
  vi.restoreAllMocks();
  delete window.__DUZOV_HOST__;
  setPlatform(undefined);
});

/** A desktop host that records its commands and answers each with `answer`. */
function host(answer: (command: string) => Promise<unknown>) {
  const calls: { command: string; args: Record<string, string> }[] = [];
  window.__DUZOV_HOST__ = {
    invoke: (command, args) => {
      calls.push({ command, args: args ?? {} });
      return answer(command);
    },
  };
  return calls;
}

describe("exportDocument in the desktop window", () => {
  it.each([
    ["the ledger", ledgerOrder("pdf"), "commission-ledger-2026-03-14.pdf", "रमेश कुमार", "₹250.00"],
    ["the expenses", expensesOrder, "expenses-report-2026-03-14.pdf", "முருகன் தேநீர்", "₹40.00"],
  ])("hands %s's PDF to the host as its plan, as typed", async (_, order, name, typed, money) => {
    const calls = host(async () => true);
    await exportDocument(order, null);
    expect(calls.map((c) => c.command)).toEqual(["save_report_document"]);
    expect(calls[0]!.args.defaultName).toBe(name);
    const plan = calls[0]!.args.plan!;
    expect(plan).toContain(typed);
    expect(plan).toContain(money);
    expect(downloads).toEqual([]);
  });

  it.each([
    ["the ledger's workbook", ledgerOrder("xlsx"), "xlsx", "Ledger"],
    ["the sales report's workbook", { ...salesOrder, format: "xlsx" }, "xlsx", "Summary"],
  ] as const)(
    "builds %s itself and hands its bytes to the Save dialog",
    async (_, order, format, title) => {
      const calls = host(async () => true);
      await exportDocument(order, null, { onPage: true });
      expect(calls.map((c) => c.command)).toEqual(["save_report_file"]);
      const bytes = new Uint8Array(Buffer.from(calls[0]!.args.dataB64!, "base64"));
      expect(await titleOf(bytes, format)).toBe(title);
    },
  );

  it("has the host write a period's sales PDF, reading its tickets itself", async () => {
    const calls = host(async (command) =>
      command === "save_sales_document"
        ? { saved: true, tickets: 2400, pages: 60, unreadable: 0 }
        : command === "record_count"
          ? 2400
          : null,
    );
    const source = { fromDay: "2026-03-01", toDay: "2026-03-14", total: 2400 };
    await exportDocument(salesOrder, source);
    // The page reads none of the period's tickets: the host counts the visitors as it writes.
    expect(calls.map((c) => c.command)).toEqual(["save_sales_document"]);
    const { defaultName, fromDay, toDay, plan } = calls[0]!.args;
    expect({ defaultName, fromDay, toDay }).toEqual({
      defaultName: "ticket-report-2026-03-14.pdf",
      fromDay: "2026-03-01",
      toDay: "2026-03-14",
    });
    const blocks = (JSON.parse(plan!) as { blocks: object[] }).blocks;
    expect(blocks).toContainEqual({ summary: ["Total Revenue", "₹0.00"] });
    expect(blocks.filter((b) => "tickets" in b)).toHaveLength(1);
    expect(blocks.at(-1)).toHaveProperty("chart.countFromTickets");
    expect(downloads).toEqual([]);
  });

  it("downloads the pages' own layout when the host refuses the plan", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    host(async () => {
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host rejects with its error text, a string
      throw "The document's plan is not one: block 3 is of a kind the host cannot lay out";
    });
    await exportDocument(ledgerOrder("pdf"), null, { onPage: true });
    expect(errors).toHaveBeenCalledOnce();
    expect(downloads.map((d) => d.name)).toEqual(["commission-ledger-2026-03-14.pdf"]);
    const page = pdfPages(await downloads[0]!.bytes)[0]!;
    expect(page).toContain("Commission Ledger");
    // jsPDF's standard font has no Devanagari: the name is there as the pages can show it.
    expect(page).not.toContain("रमेश");
  });

  it("asks nothing of the host once the export is cancelled", async () => {
    const calls = host(async () => true);
    const job = new AbortController();
    job.abort();
    await expect(exportDocument(expensesOrder, null, { signal: job.signal })).rejects.toThrow();
    expect(calls).toEqual([]);
    expect(downloads).toEqual([]);
  });
});

describe("exportDocument in a plain browser", () => {
  it("prints the sales report as a page, and says so when no frame can hold one", async () => {
    // This test's document gives its frames no window to print from: the page cannot be printed.
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    await expect(exportDocument(salesOrder, null, { onPage: true })).rejects.toThrow(
      /ticket-report-2026-03-14\.pdf.*could not be printed.*export it as Excel/,
    );
    // No document in the standard font, whose names would be "?", is made in its place.
    expect(downloads).toEqual([]);
    expect(errors).not.toHaveBeenCalled();
  });

  it("lays the ledger's plan out with jsPDF and downloads it", async () => {
    await exportDocument(ledgerOrder("pdf"), null, { onPage: true });
    expect(downloads.map((d) => d.name)).toEqual(["commission-ledger-2026-03-14.pdf"]);
    expect(pdfPages(await downloads[0]!.bytes)[0]).toMatch(/Commission Ledger[\s\S]*Rs\.250\.00/);
  });
});
