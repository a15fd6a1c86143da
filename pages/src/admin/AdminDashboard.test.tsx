// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  addTransaction,
  getMessagingChannel,
  getSettings,
  getTransactions,
  listBackups,
} from "../store";
import { freshStore } from "../testing/freshStore";
import { AdminDashboard } from "./AdminDashboard";
import { SAVED_MS } from "./useDashboard";

beforeEach(() => {
  freshStore();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label, { exact: true });
const button = (name: string | RegExp) => screen.getByRole<HTMLButtonElement>("button", { name });
const type = (label: string, value: string) => fireEvent.input(field(label), { target: { value } });
const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));

async function dashboard() {
  render(<AdminDashboard onLogout={() => {}} locked={false} />);
  await screen.findByLabelText("🎟️ Member — ₹");
}

describe("the Prices and Style tabs", () => {
  it("share one edited copy: a price refused blocks both Save buttons, a good one is saved from Style", async () => {
    await dashboard();
    expect(screen.getByRole("tab", { selected: true }).textContent).toBe("Prices");
    type("Currency Code", "usd");
    expect(field("Currency Code").value).toBe("USD");
    type("Currency Symbol", "$");
    type("🎟️ Member — $", "-5");
    expect(screen.getByRole("alert").textContent).toBe(
      "A price cannot be negative: enter 0 or more.",
    );
    expect(button("Save Settings").disabled).toBe(true);
    tab("Style");
    expect(button("Save Settings").disabled).toBe(true);
    tab("Prices");
    expect(field("🎟️ Member — $").value).toBe("-5");
    type("🎟️ Member — $", "120");
    expect(screen.queryByRole("alert")).toBeNull();

    tab("Style");
    type("Title", "Gate 7");
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    fireEvent.click(button("Save Settings"));
    // The save goes through the store, which on a loaded machine takes longer than vi.waitFor's
    // second; and vi.waitFor moves the faked clock on with every look, so the mark could come
    // and go unseen. findByRole watches the page's changes and leaves the clock alone.
    await screen.findByRole("button", { name: "Saved!" }, { timeout: 20_000 });
    tab("Prices");
    expect(button("Saved!")).toBeTruthy();
    vi.advanceTimersByTime(SAVED_MS - 1);
    expect(button("Saved!")).toBeTruthy();
    vi.advanceTimersByTime(1);
    await vi.waitFor(() => expect(button("Save Settings")).toBeTruthy());
    expect(await getSettings()).toMatchObject({
      currency: "USD",
      currency_symbol: "$",
      member_price: 120,
      ticket_title: "Gate 7",
      secondary_color: "#E07B39",
    });
  });

  it("holds 0 for an emptied price and shows it once the field is left", async () => {
    await dashboard();
    type("🎟️ Member — ₹", "");
    fireEvent.blur(field("🎟️ Member — ₹"));
    expect(field("🎟️ Member — ₹").value).toBe("0");
    fireEvent.click(button("Save Settings"));
    await screen.findByRole("button", { name: "Saved!" });
    expect((await getSettings()).member_price).toBe(0);
  });
});

describe("the counting mode switch", () => {
  it("asks first, then stores the new price with the new mode and empties the tickets", async () => {
    const ticket = {
      transaction_date: new Date().toISOString(),
      member_count: 1,
      member_price: 100,
      total_amount: 100,
      currency: "INR",
      notes: null,
    };
    await addTransaction(ticket);
    await dashboard();
    fireEvent.click(screen.getByRole("radio", { name: /^Members only/ }));
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByRole("radio", { name: /^Adult \+ Child/ }));
    let dialog = await screen.findByRole("dialog", { name: "Change Member Count Mode?" });
    fireEvent.click(button("Cancel"));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("radio", { checked: true }).textContent).toContain("Members only");

    type("🎟️ Member — ₹", "140");
    fireEvent.click(screen.getByRole("radio", { name: /^Adult \+ Child/ }));
    dialog = await screen.findByRole("dialog", { name: "Change Member Count Mode?" });
    expect(dialog.textContent).toContain("Switching to Adult + Child mode will");
    fireEvent.click(button("Yes, Clear & Switch"));
    await screen.findByText(/^Switched to Adult \+ Child\./);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByRole("button", { name: "Saved!" })).toBeNull();
    expect(field("👤 Adult — ₹").value).toBe("100");
    expect(field("👶 Child — ₹").value).toBe("50");

    expect(await getSettings()).toMatchObject({ member_mode: "adult_child", member_price: 140 });
    expect(await getTransactions()).toEqual([]);
    expect(await listBackups()).toHaveLength(1);
  });
});

describe("the Messaging tab", () => {
  it("stores the sender id cut and upper-cased, the default port for an empty one, and moves the Saved mark", async () => {
    await dashboard();
    tab("Messaging");
    await screen.findByText("Coming Soon — Messaging Channels");
    type("Sender ID (6-char DLT)", "abcdefgh");
    expect(field("Sender ID (6-char DLT)").value).toBe("ABCDEF");

    const [emailProvider] = screen.getAllByLabelText<HTMLSelectElement>("Provider");
    fireEvent.change(emailProvider!, { target: { value: "smtp" } });
    type("Port", "");
    fireEvent.click(button("Save Email Config"));
    await screen.findByRole("button", { name: "Saved" });
    fireEvent.click(button("Save SMS Config"));
    await waitFor(() => expect(button("Save Email Config")).toBeTruthy());
    expect(screen.getAllByRole("button", { name: "Saved" })).toHaveLength(1);

    expect(await getMessagingChannel("email")).toMatchObject({ provider: "smtp", port: 587 });
    expect(await getMessagingChannel("sms")).toMatchObject({ senderId: "ABCDEF", enabled: false });
  });
});
