// The two dialog commands answered through the real GTK file chooser under Xvfb.

import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { start, type HostOutcome, type WindowApp } from "./harness";

let app: WindowApp;

beforeAll(async () => {
  app = await start();
});

afterAll(async () => {
  await app?.stop();
});

/** Starts a command in the page without waiting; `settled()` gives its outcome later. */
async function begin(command: string, args: Record<string, string> = {}, slot = "pending") {
  await app.executeScript(
    `const [command, args, slot] = arguments;
     window[slot] = undefined;
     window.__DUZOV_HOST__.invoke(command, args).then(
       (value) => { window[slot] = { ok: true, value, at: performance.now() }; },
       (error) => { window[slot] = { ok: false, error, at: performance.now() }; });`,
    command,
    args,
    slot,
  );
  return {
    settled: () =>
      app.executeScript<(HostOutcome & { at: number }) | null>(
        "return window[arguments[0]] ?? null;",
        slot,
      ),
  };
}

async function outcomeOf(call: Awaited<ReturnType<typeof begin>>) {
  for (let i = 0; i < 300; i += 1) {
    const outcome = await call.settled();
    if (outcome) return outcome;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error("the command did not answer");
}

describe("pick_folder", () => {
  test("answers the folder typed into the picker", async () => {
    const folder = join(app.folder, "picked folder");
    mkdirSync(folder);
    const call = await begin("pick_folder");
    await app.answerFileDialog(folder);
    const outcome = await outcomeOf(call);
    expect(outcome).toMatchObject({ ok: true, value: folder });
  });

  test("answers null when the picker is cancelled", async () => {
    const call = await begin("pick_folder");
    await app.cancelFileDialog();
    expect(await outcomeOf(call)).toMatchObject({ ok: true, value: null });
  });

  test("holds up no other call while it is open; the picker's answer comes when it closes", async () => {
    const picker = await begin("pick_folder", {}, "picker");
    const next = await begin("paths_configured", {}, "next");
    const after = await outcomeOf(next);
    expect(after).toMatchObject({ ok: true });
    expect(await picker.settled()).toBeNull();
    await app.answerFileDialog(app.folder);
    const picked = await outcomeOf(picker);
    expect(picked).toMatchObject({ ok: true, value: app.folder });
    expect(picked.at).toBeGreaterThan(after.at);
  });

  test("a second picker opens once the first is answered, and each gets its own answer", async () => {
    const first = join(app.folder, "first");
    const second = join(app.folder, "second");
    mkdirSync(first);
    mkdirSync(second);
    const one = await begin("pick_folder", {}, "one");
    const two = await begin("pick_folder", {}, "two");
    await app.answerFileDialog(first);
    expect(await outcomeOf(one)).toMatchObject({ ok: true, value: first });
    expect(await two.settled()).toBeNull();
    await app.answerFileDialog(second);
    expect(await outcomeOf(two)).toMatchObject({ ok: true, value: second });
  });
});

describe("save_report_file", () => {
  const document = Buffer.from("%PDF-1.7 ticket report ₹ 250.00\n");

  test("writes the document to the file chosen in the Save dialog", async () => {
    const target = join(app.folder, "ticket-report-2025-03-14.pdf");
    const call = await begin("save_report_file", {
      defaultName: "ticket-report-2025-03-14.pdf",
      dataB64: document.toString("base64"),
      filterName: "PDF Document",
      filterExt: "pdf",
    });
    await app.answerFileDialog(target);
    expect(await outcomeOf(call)).toMatchObject({ ok: true, value: true });
    expect(readFileSync(target)).toEqual(document);
  });

  test("answers false and writes nothing when the dialog is cancelled", async () => {
    const call = await begin("save_report_file", {
      defaultName: "expenses-report.xlsx",
      dataB64: document.toString("base64"),
      filterName: "Excel Spreadsheet",
      filterExt: "xlsx",
    });
    await app.cancelFileDialog();
    expect(await outcomeOf(call)).toMatchObject({ ok: true, value: false });
    expect(existsSync(join(app.folder, "expenses-report.xlsx"))).toBe(false);
  });

  test("refuses invalid Base64 before any dialog shows", async () => {
    const outcome = await app.invoke("save_report_file", {
      defaultName: "x.pdf",
      dataB64: "QUJD\nRA==",
      filterName: "PDF Document",
      filterExt: "pdf",
    });
    expect(outcome.ok).toBe(false);
    // A dialog would have kept the call from answering at all.
    expect(await app.invoke("paths_configured")).toMatchObject({ ok: true });
  });
});
