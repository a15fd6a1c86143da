// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
import { maker } from "../shell/maker";
import { ConfirmPrintDialog } from "./ConfirmPrintDialog";

afterEach(() => {
  cleanup();
  delete window.__DUZOV_HOST__;
});

function showFailure() {
  render(
    <ConfirmPrintDialog
      lines={[{ key: "member", label: "1 × Member", amount: 100 }]}
      persons={1}
      total={100}
      symbol="₹"
      color="#8B5E3C"
      payment="cash"
      failure={{ number: "20260314-ZUVO-004", reason: "The quota has been exceeded." }}
      onCancel={() => {}}
      onPrint={() => {}}
    />,
  );
  return screen.getByRole("alert").textContent ?? "";
}

describe("ConfirmPrintDialog when the ticket was not recorded", () => {
  it.each([
    ["in a plain browser", false, "delete old backups in Admin → Backup", "helpline"],
    ["under the desktop host", true, `call the helpline, ${maker.helplineText}.`, "backups"],
  ])("%s gives advice that can make room", (_, host, advice, absent) => {
    if (host) window.__DUZOV_HOST__ = { invoke: () => Promise.resolve(null) };
    const text = showFailure();
    expect(text).toContain("The ticket was NOT recorded and nothing was printed.");
    expect(text).toContain("Reason: The quota has been exceeded.");
    expect(text).toContain("Ticket number 20260314-ZUVO-004 is used up");
    expect(text).toContain(advice);
    expect(text).not.toContain(absent);
  });
});
