// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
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
      upi={null}
      failure={{ reason: "database or disk is full: /data/morvane-records.db" }}
      onCancel={() => {}}
      onPrint={() => {}}
    />,
  );
  return screen.getByRole("alert").textContent ?? "";
}

describe("ConfirmPrintDialog when the ticket was not recorded", () => {
  it.each([
    ["in a plain browser", false],
    ["under the desktop host", true],
  ])("%s says what happened and what to do", (_, host) => {
    if (host) window.__DUZOV_HOST__ = { invoke: () => Promise.resolve(null) };
    const text = showFailure();
    expect(text).toContain("The ticket was NOT recorded and nothing was printed.");
    expect(text).toContain("Reason: database or disk is full: /data/morvane-records.db");
    expect(text).toContain("No ticket number was used.");
    expect(text).toContain("press Print to try again");
    expect(text).toContain("call the administrator");
    // Deleting backups at the counter frees nothing the record database can use in time,
    // so advice to do so would send the operator on a useless errand.
    expect(text).not.toMatch(/backup/i);
  });
});
