// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getTransactions, saveSettings } from "../store";
import { setRecordRows } from "../store/rowStore";
import type { RecordRows } from "../store/rows";
import { faultyRows, refusePutsOf } from "../testing/faultyRows";
import { freshStore } from "../testing/freshStore";
import { printTicketDocument } from "../platform/printTicket";
import { TicketCounterPanel } from "./TicketCounterPanel";

vi.mock("../platform/printTicket", () => ({ printTicketDocument: vi.fn() }));
const printed = vi.mocked(printTicketDocument);

beforeEach(() => {
  printed.mockClear();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const button = (name: string | RegExp) => screen.getByRole<HTMLButtonElement>("button", { name });

async function panel() {
  render(<TicketCounterPanel />);
  await screen.findByRole("heading", { level: 1, name: "Duzov Ticket" });
}

function addMembers(n: number) {
  for (let i = 0; i < n; i++) fireEvent.click(button("Increase Members count"));
}

async function openConfirm(persons: number) {
  fireEvent.click(
    button(`Generate and print ticket for ${persons} ${persons === 1 ? "person" : "persons"}`),
  );
  return screen.findByRole("dialog", { name: "Confirm & Print" });
}

describe("TicketCounterPanel", () => {
  it("records and prints a ticket, then starts the next party with the same payment", async () => {
    freshStore();
    await panel();
    expect(button("Add at least one person to generate a ticket").disabled).toBe(true);
    expect(screen.getByText("Select number of members to generate a ticket")).toBeTruthy();
    fireEvent.click(button("Pay by UPI"));
    addMembers(2);
    expect(screen.getByText("Total — 2 persons")).toBeTruthy();
    await openConfirm(2);
    const print = button("Confirm and print ticket — total ₹200.00");
    expect(document.activeElement).toBe(print);
    fireEvent.click(print);

    await screen.findByText("printed & recorded.", { exact: false });
    const [stored] = await getTransactions();
    expect(stored).toMatchObject({ member_count: 2, total_amount: 200, payment_method: "upi" });
    expect(screen.getByText(stored!.ticket_number)).toBeTruthy();
    expect(printed).toHaveBeenCalledTimes(1);
    expect(printed.mock.calls[0]?.[0]).toContain(stored!.ticket_number);
    expect(screen.queryByRole("dialog")).toBeNull();
    // The keyboard is back on the first count, where the next party is typed.
    await waitFor(() => expect(document.activeElement).toBe(button(/^Members count: 0\./)));
    expect(button("Pay by UPI").getAttribute("aria-pressed")).toBe("true");
  });

  it.each([
    ["the disk fails", "disk I/O error: /data/records.db"],
    [
      "a counter of a venue restored from a backup has not caught up with the server",
      "/data/morvane-records.db: This counter's records were restored from a backup and have not yet caught up with the venue server at duzov@venue.lan:5432/venue: it sells again once they have, so that no ticket number is given twice. Check the network and the server",
    ],
  ])(
    "keeps the dialog and the counts and prints nothing when the ticket cannot be recorded: %s",
    async (_why, reason) => {
      const rows = faultyRows(freshStore().rows);
      rows.refuse = refusePutsOf("transaction", () => new Error(reason));
      setRecordRows(rows);
      vi.spyOn(console, "error").mockImplementation(() => {});
      await panel();
      addMembers(3);
      await openConfirm(3);
      fireEvent.click(button(/^Confirm and print ticket/));

      const alert = await screen.findByRole("alert");
      expect(alert.textContent).toContain("The ticket was NOT recorded and nothing was printed.");
      expect(alert.textContent).toContain(`Reason: ${reason}`);
      expect(alert.textContent).toContain("No ticket number was used.");
      expect(screen.getByRole("dialog")).toBeTruthy();
      expect(printed).not.toHaveBeenCalled();
      expect(await getTransactions()).toEqual([]);
      expect(await rows.count("serial")).toBe(0);
      expect(screen.queryByText("printed & recorded.", { exact: false })).toBeNull();
      fireEvent.click(button("Cancel"));
      expect(button(/^Members count: 3\./)).toBeTruthy();
    },
  );

  it("issues one ticket for a double click on Print", async () => {
    freshStore();
    await panel();
    addMembers(1);
    await openConfirm(1);
    const print = button(/^Confirm and print ticket/);
    fireEvent.click(print);
    fireEvent.click(print);
    await screen.findByText("printed & recorded.", { exact: false });
    await saveSettings({}); // queued after any second ticket, so that one would be stored by now
    expect(await getTransactions()).toHaveLength(1);
    expect(printed).toHaveBeenCalledTimes(1);
  });

  it("shows the skeleton until the settings are read", async () => {
    const rows = freshStore().rows;
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const slow: RecordRows = {
      ...rows,
      read: async (kind, id) => (await held, rows.read(kind, id)),
    };
    setRecordRows(slow);
    render(<TicketCounterPanel />);
    expect(screen.getByRole("status", { name: "Loading ticket counter" })).toBeTruthy();
    release();
    await screen.findByRole("heading", { level: 1, name: "Duzov Ticket" });
    expect(screen.queryByRole("status", { name: "Loading ticket counter" })).toBeNull();
  });

  it("closes the dialog without a change on Escape and on the backdrop, not on the card", async () => {
    freshStore();
    await panel();
    addMembers(1);
    await openConfirm(1);
    fireEvent.keyDown(document, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await waitFor(() =>
      expect(document.activeElement).toBe(button("Generate and print ticket for 1 person")),
    );

    const dialog = await openConfirm(1);
    fireEvent.click(dialog);
    expect(screen.getByRole("dialog")).toBeTruthy();
    fireEvent.click(dialog.parentElement!);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(await getTransactions()).toEqual([]);
    expect(printed).not.toHaveBeenCalled();
  });

  it("takes a new counting mode on Reload settings and keeps the counts", async () => {
    freshStore();
    await panel();
    fireEvent.click(button("Increase Members count"));
    await saveSettings({ member_mode: "adult_child", ticket_title: "Fort Gate" });
    expect(screen.queryByRole("button", { name: "Increase Adults count" })).toBeNull();
    fireEvent.click(button("Reload settings from saved configuration"));
    await screen.findByRole("heading", { level: 1, name: "Fort Gate" });
    fireEvent.click(button("Increase Adults count"));
    fireEvent.click(button("Increase Children count"));
    expect(screen.getAllByText("1 × Adult")).toHaveLength(1);
    expect(screen.getAllByText("1 × Child")).toHaveLength(1);
    expect(screen.getByText("₹150.00")).toBeTruthy();
  });

  it("Reset clears the counts and the banner but keeps the payment", async () => {
    freshStore();
    await panel();
    fireEvent.click(button("Pay by UPI"));
    addMembers(1);
    await openConfirm(1);
    fireEvent.click(button(/^Confirm and print ticket/));
    await screen.findByText("printed & recorded.", { exact: false });
    addMembers(2);
    expect(screen.getByText("printed & recorded.", { exact: false })).toBeTruthy();
    fireEvent.click(button("Reset all counts"));
    expect(screen.queryByText("printed & recorded.", { exact: false })).toBeNull();
    expect(screen.queryByRole("button", { name: "Reset all counts" })).toBeNull();
    expect(button("Pay by UPI").getAttribute("aria-pressed")).toBe("true");
  });
});
