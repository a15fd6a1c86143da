// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { addTransaction, backupNow, getSettings, listBackups, saveSettings } from "../store";
import { freshStore } from "../testing/freshStore";
import { AdminDashboard } from "./AdminDashboard";

beforeEach(() => {
  freshStore();
});
afterEach(() => {
  cleanup();
});

const sale = () =>
  addTransaction({
    transaction_date: new Date().toISOString(),
    member_count: 1,
    member_price: 100,
    total_amount: 100,
    currency: "INR",
    notes: null,
  });

async function backupTab() {
  render(<AdminDashboard onLogout={() => {}} locked={false} />);
  fireEvent.click(await screen.findByRole("tab", { name: "Backup" }));
  return screen.findByRole("heading", { name: "Encrypted Backups" });
}

const lines = () =>
  within(screen.getByRole("list", { name: "Saved Backups" })).getAllByRole("listitem");

describe("the Backup tab", () => {
  it("has no Storage Locations outside the host and says when there is no backup", async () => {
    await backupTab();
    expect(screen.queryByRole("heading", { name: "Storage Locations" })).toBeNull();
    expect(screen.getByRole("heading", { name: "Saved Backups (0)" })).toBeTruthy();
    expect(screen.getByText("No backups yet")).toBeTruthy();
  });

  it("makes a backup, lists it as Latest, and moves Latest when the first is deleted", async () => {
    await sale();
    await backupNow();
    await sale();
    await backupTab();
    await waitFor(() => expect(lines()).toHaveLength(1));
    fireEvent.click(screen.getByRole("button", { name: "Backup Now" }));
    expect(await screen.findByText("Backup created — 2 backup(s) stored.")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Saved Backups (2)" })).toBeTruthy();
    const [newest, older] = await listBackups();
    expect(within(lines()[0]!).getByText("Latest")).toBeTruthy();
    expect(within(lines()[1]!).queryByText("Latest")).toBeNull();
    expect(within(lines()[0]!).getByText(newest!.label)).toBeTruthy();
    fireEvent.click(within(lines()[0]!).getByRole("button", { name: /^Delete the backup of / }));
    await waitFor(() => expect(lines()).toHaveLength(1));
    expect((await listBackups()).map((b) => b.key)).toEqual([older!.key]);
    expect(within(lines()[0]!).getByText(older!.label)).toBeTruthy();
    expect(within(lines()[0]!).getByText("Latest")).toBeTruthy();
  });

  it("restores after naming the backup's tickets, with a backup of the current data first", async () => {
    await sale();
    await backupNow();
    const [old] = await listBackups();
    await saveSettings({ ...(await getSettings()), member_price: 999 });
    await sale();
    await backupTab();
    await waitFor(() => expect(lines()).toHaveLength(1));
    fireEvent.click(screen.getByRole("button", { name: `Restore ${old!.label}` }));
    expect(screen.getByText("Overwrite current data?")).toBeTruthy();
    expect(
      await screen.findByText(new RegExp(`of ${old!.label} \\(1 transaction\\)`)),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Yes, Restore" }));
    expect(await screen.findByText("Data restored successfully.")).toBeTruthy();
    expect((await getSettings()).member_price).not.toBe(999);
    // The data before the restore is the newest backup now, so the restore can be undone.
    await waitFor(() => expect(lines()).toHaveLength(2));
    expect(screen.queryByText("Overwrite current data?")).toBeNull();
    fireEvent.click(screen.getByRole("tab", { name: "Prices" }));
    expect((await screen.findByLabelText<HTMLInputElement>("🎟️ Member — ₹")).value).not.toBe("999");
  });
});
