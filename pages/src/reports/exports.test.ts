// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";

// jsPDF's own download writes into the working folder under Node; record it instead.
const pdfDownloads = vi.hoisted(() => [] as { name: string; bytes: Uint8Array }[]);
vi.mock("jspdf", async (importOriginal) => {
  const original = await importOriginal<typeof import("jspdf")>();
  function jsPDF(...args: ConstructorParameters<typeof original.jsPDF>) {
    const doc = new original.jsPDF(...args);
    doc.save = ((name: string) => {
      pdfDownloads.push({ name, bytes: new Uint8Array(doc.output("arraybuffer")) });
      return doc;
    }) as typeof doc.save;
    return doc;
  }
  return { ...original, jsPDF };
});

import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { exportCommissionLedgerPdf } from "./ledgerPdf";
import { exportCommissionLedgerXlsx } from "./ledgerXlsx";
import { exportExpensesReportPdf } from "./expensesPdf";
import { exportExpensesReportXlsx } from "./expensesXlsx";
import { buildDeductions } from "./ledger";
import { breakdown, summarise } from "../figures/periodFigures";
import { exportSalesReportXlsx } from "./salesXlsx";
import { commission, expense, sale } from "../testing/reportFixtures";
import { pdfPages, readWorkbook } from "../testing/reportReadBack";

// 05:00 on 11 March in India, still 10 March in UTC.
const NOW = new Date("2026-03-10T23:30:00.000Z");
useIndiaClock(NOW);

afterEach(() => {
  vi.restoreAllMocks();
  delete window.__DUZOV_HOST__;
});

const sales = [sale({ transaction_date: "2026-03-10T23:00:00.000Z", total_amount: 120 })];
const summary = summarise(sales);
const commissions = [commission({ person_name: "Asha", amount: 20, date: "2026-03-11" })];
const expenses = [expense({ description: "Tea", amount: 5, date: "2026-03-11" })];
const deductions = buildDeductions(commissions, expenses, summary);
const rows = breakdown(sales, "today");

// How the host is handed each: the finished file, or the plan it lays out in its own fonts.
const documents: [
  name: string,
  run: () => Promise<void>,
  title: string,
  host: "save_report_file" | "save_report_document",
][] = [
  [
    "ticket-report-2026-03-11.xlsx",
    () => exportSalesReportXlsx(sales, summary, rows, "Today", "₹", deductions, "members"),
    "Summary",
    "save_report_file",
  ],
  [
    "commission-ledger-2026-03-11.pdf",
    () => exportCommissionLedgerPdf(commissions, "Today", "₹"),
    "Commission Ledger",
    "save_report_document",
  ],
  [
    "commission-ledger-2026-03-11.xlsx",
    () => exportCommissionLedgerXlsx(commissions, "Today", "₹"),
    "Ledger",
    "save_report_file",
  ],
  [
    "expenses-report-2026-03-11.pdf",
    () => exportExpensesReportPdf(expenses, "Today", "₹"),
    "Expenses Report",
    "save_report_document",
  ],
  [
    "expenses-report-2026-03-11.xlsx",
    () => exportExpensesReportXlsx(expenses, "Today", "₹"),
    "Summary",
    "save_report_file",
  ],
];

/** The first page's first line of a PDF, or the first sheet's name of a workbook. */
async function titleOf(name: string, bytes: Uint8Array): Promise<string> {
  if (name.endsWith(".pdf")) return pdfPages(bytes)[0]!.trim().split("\n")[0]!.trim();
  return (await readWorkbook(bytes))[0]!.name;
}

describe("report exports", () => {
  it.each(documents.filter(([, , , host]) => host === "save_report_file"))(
    "hand %s to the host's Save dialog, named for the local date",
    async (name, run, title) => {
      const calls: Record<string, string>[] = [];
      window.__DUZOV_HOST__ = {
        invoke: async (command, args) => {
          expect(command).toBe("save_report_file");
          calls.push(args!);
          return true;
        },
      };
      await run();
      expect(calls).toHaveLength(1);
      const { defaultName, filterName, filterExt, dataB64 } = calls[0]!;
      const pdf = name.endsWith(".pdf");
      expect([defaultName, filterName, filterExt]).toEqual([
        name,
        pdf ? "PDF Document" : "Excel Spreadsheet",
        pdf ? "pdf" : "xlsx",
      ]);
      expect(await titleOf(name, new Uint8Array(Buffer.from(dataB64!, "base64")))).toBe(title);
    },
  );

  it.each(documents.filter(([, , , host]) => host === "save_report_document"))(
    "hand %s to the host as its plan, named for the local date",
    async (name, run, title) => {
      const calls: Record<string, string>[] = [];
      window.__DUZOV_HOST__ = {
        invoke: async (command, args) => {
          expect(command).toBe("save_report_document");
          calls.push(args!);
          return true;
        },
      };
      pdfDownloads.length = 0;
      await run();
      expect(calls).toHaveLength(1);
      expect(Object.keys(calls[0]!).sort()).toEqual(["defaultName", "plan"]);
      const plan = JSON.parse(calls[0]!.plan!) as { title: string; periodLabel: string };
      expect([calls[0]!.defaultName, plan.title, plan.periodLabel]).toEqual([name, title, "Today"]);
      expect(pdfDownloads).toEqual([]);
    },
  );

  it.each(documents.filter(([name]) => name.endsWith(".pdf")))(
    "download %s through jsPDF in a plain browser",
    async (name, run, title) => {
      pdfDownloads.length = 0;
      await run();
      expect(pdfDownloads.map((d) => d.name)).toEqual([name]);
      expect(await titleOf(name, pdfDownloads[0]!.bytes)).toBe(title);
    },
  );

  it.each(documents.filter(([name]) => name.endsWith(".xlsx")))(
    "download %s in a plain browser",
    async (name, run, title) => {
      const downloads: { name: string; blob: Blob }[] = [];
      const blobs = new Map<string, Blob>();
      vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
        const url = `blob:report-${blobs.size}`;
        blobs.set(url, blob as Blob);
        return url;
      });
      vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
      const onClick = (event: Event) => {
        const link = event.target as HTMLAnchorElement;
        downloads.push({ name: link.download, blob: blobs.get(link.href)! });
        event.preventDefault();
      };
      document.addEventListener("click", onClick, true);
      try {
        await run();
      } finally {
        document.removeEventListener("click", onClick, true);
      }
      expect(downloads.map((d) => d.name)).toEqual([name]);
      expect(await titleOf(name, new Uint8Array(await downloads[0]!.blob.arrayBuffer()))).toBe(
        title,
      );
    },
  );
});
