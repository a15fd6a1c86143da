// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CANCELLED_REASON, type PrintOutcome, type Printing } from "../platform";
import { fakeDataKeys, readyState, RECOVERY_KEY, setPlatformWith } from "../testing/fakeDataKeys";
import { RecoveryKeyDialog } from "./RecoveryKeyDialog";

afterEach(cleanup);

interface SeenAtPrint {
  source: string;
  printingClass: boolean;
  sheet: string | null;
  dialogPrinted: boolean;
}

/** Printing that notes what the page held at the moment of the print. */
function printingAnswering(outcome: PrintOutcome) {
  const seen: SeenAtPrint[] = [];
  const printing: Printing = {
    ticket: () => Promise.reject(new Error("the recovery key is not a ticket")),
    prepareTicket: () => {
      throw new Error("the recovery key is not a ticket");
    },
    daySummary(source) {
      const sheet = document.querySelector(".recovery-key-sheet");
      seen.push({
        source,
        printingClass: document.documentElement.classList.contains("recovery-key-printing"),
        sheet: sheet?.parentElement === document.body ? sheet.textContent : null,
        dialogPrinted: sheet?.contains(screen.getByRole("dialog")) ?? true,
      });
      return Promise.resolve(outcome);
    },
    printers: null,
  };
  return { printing, seen };
}

async function open(recoveryText: string | null | Error, printing?: Printing) {
  const keys = fakeDataKeys({ start: await readyState(), opened: await readyState() });
  if (recoveryText instanceof Error) keys.recoveryText = () => Promise.reject(recoveryText);
  else keys.recoveryText = () => Promise.resolve(recoveryText);
  setPlatformWith(keys, printing);
  const onClose = vi.fn();
  render(<RecoveryKeyDialog onClose={onClose} />);
  return { dialog: screen.getByRole("dialog", { name: "Your recovery key" }), onClose };
}

describe("the recovery key dialog", () => {
  it.each<[string, PrintOutcome, { text: string; role: "status" | "alert" } | null]>([
    [
      "printed, with the host's warning",
      { kind: "printed", printer: "TM-T82", warning: "The printer choice was not saved." },
      {
        text: "The recovery key was printed on TM-T82. The printer choice was not saved.",
        role: "status",
      },
    ],
    ["cancelled", { kind: "cancelled" }, { text: CANCELLED_REASON, role: "status" }],
    [
      "refused by the printer",
      { kind: "failed", reason: 'The printer "TM-T82" did not print: out of paper' },
      {
        text: 'The recovery key was not printed: The printer "TM-T82" did not print: out of paper',
        role: "alert",
      },
    ],
    ["handed to the browser's dialog", { kind: "browserDialog" }, null],
  ])("prints a sheet of the key alone and says how it went when %s", async (_, outcome, said) => {
    const { printing, seen } = printingAnswering(outcome);
    const { dialog } = await open(RECOVERY_KEY, printing);
    await within(dialog).findByText(RECOVERY_KEY);
    fireEvent.click(within(dialog).getByRole("button", { name: "Print recovery key" }));
    await within(dialog).findByRole("button", { name: "Print recovery key" });
    expect(seen).toEqual([
      {
        source: "saved",
        printingClass: true,
        sheet: expect.stringContaining(RECOVERY_KEY) as string,
        dialogPrinted: false,
      },
    ]);
    expect(document.documentElement.classList.contains("recovery-key-printing")).toBe(false);
    const note = within(dialog).queryByRole(said?.role ?? "status");
    expect(note?.textContent ?? null).toBe(said?.text ?? null);
  });

  it("says a plain browser cannot show a recovery key, and offers nothing to print", async () => {
    const { dialog } = await open(null);
    await within(dialog).findByText(/^No recovery key can be shown in a plain browser/);
    expect(within(dialog).queryByRole("button", { name: "Print recovery key" })).toBeNull();
    expect(document.querySelector(".recovery-key-sheet")).toBeNull();
  });

  it("says why the key could not be read, and still lets the person go on", async () => {
    const { dialog, onClose } = await open(new Error("data_key_recovery: the keyring is locked"));
    expect((await within(dialog).findByRole("alert")).textContent).toBe(
      "The recovery key could not be read: data_key_recovery: the keyring is locked",
    );
    expect(
      within(dialog).getByRole<HTMLButtonElement>("button", { name: "Print recovery key" })
        .disabled,
    ).toBe(true);
    fireEvent.click(within(dialog).getByRole("button", { name: "I have kept it" }));
    expect(onClose).toHaveBeenCalledOnce();
  });
});
