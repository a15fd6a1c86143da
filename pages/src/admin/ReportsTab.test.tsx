// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  addCommission,
  addExpense,
  addTransaction,
  countTransactions,
  listBackups,
  saveSettings,
  getSettings,
  type NewTransaction,
} from "../store";
import { localDateString } from "../store/calendar";
import { quietWrite, sealedPut } from "../store/recordIo";
import { freshStore } from "../testing/freshStore";
import { AdminDashboard } from "./AdminDashboard";

beforeEach(() => {
  freshStore();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function sale(total: number, method?: "cash" | "upi", at: Date = new Date()) {
  const input: NewTransaction = {
    transaction_date: at.toISOString(),
    member_count: total / 100,
    member_price: 100,
    total_amount: total,
    currency: "INR",
    notes: null,
    ...(method ? { payment_method: method } : {}),
  };
  return addTransaction(input, at);
}

async function reportsTab() {
  render(<AdminDashboard onLogout={() => {}} locked={false} />);
  fireEvent.click(await screen.findByRole("tab", { name: "Reports" }));
  return screen.findByRole("group", { name: "Report period" });
}

const tileValue = (label: string) =>
  screen.getByText(label, { selector: "dt" }).nextElementSibling?.textContent;
const heading = (name: RegExp | string) => screen.getByRole("heading", { name });

describe("the Reports tab", () => {
  it("shows a day of sales: tiles, the one-day breakdown and every ticket", async () => {
    await sale(300, "upi");
    await sale(200);
    await reportsTab();
    await waitFor(() => expect(heading("All Transactions (2)")).toBeTruthy());
    expect(tileValue("Transactions")).toBe("2");
    expect(tileValue("Total Members")).toBe("5");
    expect(tileValue("Total Revenue")).toBe("₹500.00");
    expect(screen.getByText("Cash").parentElement?.textContent).toContain("₹200.00");
    expect(screen.getByText("Cash").parentElement?.textContent).toContain("1 ticket");
    expect(heading(/Day Summary/).textContent).toBe("Day Summary (1 days)");
    // One day: no "Total" line under the breakdown.
    expect(screen.queryByRole("rowheader", { name: "Total" })).toBeNull();

    const tickets = screen.getByRole("table", { name: "All Transactions" });
    expect((await within(tickets).findByText("💵 Cash")).className).toBe("pay-chip pay-chip-cash");
    expect(within(tickets).getByText("📱 UPI").className).toBe("pay-chip pay-chip-upi");
    expect(within(tickets).getByText("1×Cash / 1×UPI")).toBeTruthy();

    const hour = String(new Date().getHours()).padStart(2, "0");
    const next = String((new Date().getHours() + 1) % 24).padStart(2, "0");
    const visitors = screen.getByRole("region", { name: "Visitors per Hour" });
    expect((await within(visitors).findByText(/^Busiest hour/)).textContent).toBe(
      `Busiest hour: ${hour}:00\u2013${next}:00, 5 persons`,
    );
    // Counted: no longer marked busy (a reader of the screen is told the count is done).
    await waitFor(() => expect(visitors.getAttribute("aria-busy")).toBe("false"));
  });

  it("deletes one ticket at once and reads the period again", async () => {
    const first = await sale(100);
    await sale(400);
    await reportsTab();
    await waitFor(() => expect(heading("All Transactions (2)")).toBeTruthy());
    fireEvent.click(
      await screen.findByRole("button", { name: `Delete ticket ${first.ticket_number}` }),
    );
    await waitFor(() => expect(heading("All Transactions (1)")).toBeTruthy());
    expect(tileValue("Total Revenue")).toBe("₹400.00");
    expect(await countTransactions()).toBe(1);
    // The delete erases a sale from the books: a backup of it was made first.
    expect(await listBackups()).toHaveLength(1);
  });

  it("reads the period afresh when opened: rows another counter sent show without a change here", async () => {
    await sale(100);
    await reportsTab();
    await waitFor(() => expect(heading("All Transactions (1)")).toBeTruthy());
    // A ticket of another counter of the venue, stored as the host stores what it pulls: no
    // change is announced to this page.
    const day = localDateString(new Date());
    const pulled = {
      id: "pulled-1",
      ticket_number: `${day.replaceAll("-", "")}-ZUVO-G2-001`,
      transaction_date: new Date().toISOString(),
      member_count: 3,
      member_price: 100,
      total_amount: 300,
      currency: "INR",
      payment_method: "cash",
      notes: null,
      total_persons: 3,
      created_at: new Date().toISOString(),
    };
    await quietWrite([await sealedPut("transaction", pulled.id, JSON.stringify(pulled), { day })]);
    fireEvent.click(screen.getByRole("tab", { name: "Prices" }));
    fireEvent.click(await screen.findByRole("tab", { name: "Reports" }));
    await waitFor(() => expect(heading("All Transactions (2)")).toBeTruthy(), { timeout: 5000 });
    expect(tileValue("Total Revenue")).toBe("₹400.00");
  });

  it("keeps the table's lines while the period is read again after a sale", async () => {
    await sale(100);
    await sale(200);
    await reportsTab();
    const lines = () => screen.queryAllByRole("button", { name: /^Delete ticket / }).length;
    await waitFor(() => expect(lines()).toBe(2));
    let fewest = lines();
    const watch = new MutationObserver(() => (fewest = Math.min(fewest, lines())));
    watch.observe(document.body, { subtree: true, childList: true });
    await sale(300);
    await waitFor(() => expect(lines()).toBe(3));
    watch.disconnect();
    expect(fewest).toBe(2);
  });

  it("voids a ticket with a reason: struck through with it, out of the tiles, its row kept", async () => {
    const first = await sale(100, "upi");
    await sale(400);
    await reportsTab();
    await waitFor(() => expect(heading("All Transactions (2)")).toBeTruthy());
    fireEvent.click(
      await screen.findByRole("button", { name: `Void ticket ${first.ticket_number}` }),
    );
    const dialog = await screen.findByRole("dialog", {
      name: `Void ticket ${first.ticket_number}`,
    });
    fireEvent.click(within(dialog).getByRole("radio", { name: "Wrong payment method" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "Void ticket" }));
    await waitFor(() => expect(heading("All Transactions (1, 1 voided)")).toBeTruthy());
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(tileValue("Total Revenue")).toBe("₹400.00");
    expect(await screen.findByText("Voided: Wrong payment method")).toBeTruthy();
    expect(screen.queryByRole("button", { name: `Void ticket ${first.ticket_number}` })).toBeNull();
    expect(await countTransactions()).toBe(2);
  });

  it("clears every period's tickets after a backup, keeping commissions and the numbering", async () => {
    const lastWeek = new Date(Date.now() - 8 * 86_400_000);
    await sale(100, "cash", lastWeek);
    await sale(200);
    await addCommission({
      person_name: "Ravi",
      phone: "98",
      currency: "INR",
      amount: 10,
      date: new Date().toLocaleDateString("en-CA"),
      notes: null,
    });
    await reportsTab();
    await waitFor(() => expect(heading("All Transactions (1)")).toBeTruthy());
    fireEvent.click(screen.getByRole("button", { name: "Clear All" }));
    expect(
      await screen.findByText(/^2 transactions of .* to .*, every period, will be deleted/),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Yes" }));
    await waitFor(() => expect(heading("All Transactions (0)")).toBeTruthy());
    expect(screen.getByText("No ticket sales recorded for this period.")).toBeTruthy();
    expect(await countTransactions()).toBe(0);
    expect(await listBackups()).toHaveLength(1);
    expect(heading("🤝 All Commission Entries (1)")).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Clear All" }).disabled).toBe(
      true,
    );
    expect((await sale(100)).ticket_number).toMatch(/-ZUVO-002$/);
  });

  it("shows the custom range, the tiles of the mode and an unsaved currency symbol", async () => {
    await saveSettings({ ...(await getSettings()), member_mode: "adult_child" });
    await sale(100);
    await addExpense({
      description: "Ice",
      amount: 350,
      currency: "INR",
      category: null,
      notes: null,
      date: new Date().toLocaleDateString("en-CA"),
      from_drawer: false,
    });
    await addCommission({
      person_name: "Ravi",
      phone: "98",
      currency: "INR",
      amount: 10,
      date: new Date().toLocaleDateString("en-CA"),
      notes: null,
    });
    await reportsTab();
    fireEvent.click(screen.getByRole("button", { name: "Custom" }));
    expect(screen.getByRole("button", { name: "Custom" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    expect(screen.getByLabelText("From")).toBeTruthy();
    await waitFor(() => expect(heading("All Transactions (1)")).toBeTruthy());
    expect(screen.getAllByText(/^(Adults|Children)$/, { selector: "dt" })).toHaveLength(2);
    const net = screen.getByText("Net Revenue").parentElement!;
    expect(net.querySelector(".net-negative")?.textContent).toBe("₹-260.00");
    // Whether each entry left the cash drawer: the expense did not, the commission did.
    const drawerCell = (table: string) => {
      const rows = within(screen.getByRole("table", { name: table })).getAllByRole("row");
      const column = [...rows[0]!.children].findIndex((h) => h.textContent === "From the drawer");
      return rows[1]!.children[column]?.textContent;
    };
    await waitFor(() => expect(drawerCell("Expense Entries")).toBe("No"));
    expect(drawerCell("All Commission Entries")).toBe("Yes");
    fireEvent.click(screen.getByRole("tab", { name: "Prices" }));
    fireEvent.input(await screen.findByLabelText("Currency Symbol"), { target: { value: "$" } });
    fireEvent.click(screen.getByRole("tab", { name: "Reports" }));
    expect(await screen.findByText("$100.00", { selector: "dd" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Custom" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    fireEvent.input(screen.getByLabelText("From"), { target: { value: "2000-01-01" } });
    fireEvent.input(screen.getByLabelText("To"), { target: { value: "2000-01-02" } });
    await waitFor(() => expect(heading("All Transactions (0)")).toBeTruthy());
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Export PDF" }).disabled).toBe(
      true,
    );
  });
});
