import { afterAll, describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { startCommandPipe, type CommandPipe } from "../testing/commandPipe";
import { commission, expense } from "../testing/reportFixtures";
import { expensesReportPlan } from "./expensesPdf";
import { commissionLedgerPlan } from "./ledgerPdf";

useIndiaClock(new Date("2026-03-14T10:05:00+05:30"));

// Names as people type them in the scripts the venues use.
const NAMES = [
  "रमेश कुमार",
  "সুমিত্রা দাস",
  "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ",
  "ભાવેશ પટેલ",
  "ସୁଭାଷ ମହାନ୍ତି",
  "முருகன் செல்வம்",
  "వెంకట రావు",
  "ಹಾಲು ಮತ್ತು ಮೊಸರು",
  "അനിൽ കുമാർ",
];

let pipe: CommandPipe | undefined;
afterAll(async () => pipe?.close());

// The real host's command through its test tool, whose Save dialog is always cancelled: a plan
// the host accepts is answered false (nothing saved), one it refuses with its error.
async function saveThroughHost(plan: unknown): Promise<unknown> {
  pipe ??= await startCommandPipe();
  return pipe.invoke("save_report_document", {
    defaultName: "commission-ledger.pdf",
    plan: JSON.stringify(plan),
  });
}

describe("commission ledger plan", () => {
  const plan = commissionLedgerPlan(
    NAMES.map((person_name, i) => commission({ person_name, amount: 100 + i, notes: "₹ advance" })),
    "March 2026",
    "₹",
  );

  it("keeps every name and the ₹ sign as typed", () => {
    const texts = JSON.stringify(plan);
    for (const name of NAMES) expect(texts).toContain(name);
    expect(texts).toContain("₹100.00");
    expect(texts).not.toContain("Rs.");
    expect(texts).not.toContain("?");
  });

  it("is a plan the host lays out", async () => {
    await expect(saveThroughHost(plan)).resolves.toBe(false);
  });

  it("is checked by the host, which names a block it cannot lay out", async () => {
    const changed = { ...plan, blocks: [...plan.blocks, { picture: "logo.png" }] };
    await expect(saveThroughHost(changed)).rejects.toMatch(/block \d+ is of a kind/);
  });
});

describe("expenses report plan", () => {
  it("keeps its descriptions and categories as typed, and the host lays it out", async () => {
    const plan = expensesReportPlan(
      [
        expense({ description: "ಹಾಲು", category: "ಅಡುಗೆ", amount: 40 }),
        expense({ description: "চা", category: "খাবার", amount: 25.5 }),
      ],
      "March 2026",
      "₹",
    );
    const texts = JSON.stringify(plan);
    for (const typed of ["ಹಾಲು", "ಅಡುಗೆ", "চা", "খাবার", "₹65.50"]) expect(texts).toContain(typed);
    await expect(saveThroughHost(plan)).resolves.toBe(false);
  });
});
