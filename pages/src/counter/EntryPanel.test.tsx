// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import type { ComponentType } from "preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setRecordRows } from "../store/rowStore";
import { faultyRows, refusePutsOf } from "../testing/faultyRows";
import { freshStore } from "../testing/freshStore";
import { CommissionPanel } from "./CommissionPanel";
import { ExpensePanel } from "./ExpensePanel";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const input = (name: string | RegExp) =>
  screen.queryByRole<HTMLInputElement>("textbox", { name }) ??
  screen.getByRole<HTMLInputElement>("combobox", { name });

const panels: {
  name: string;
  Panel: ComponentType;
  kind: string;
  section: string;
  fields: [string | RegExp, string][];
  amount: string | RegExp;
  add: string;
  remove: string;
  empty: string;
}[] = [
  {
    name: "commission",
    Panel: CommissionPanel,
    kind: "commission",
    section: "commission",
    fields: [
      ["Commission recipient name", "Ravi"],
      ["Commission recipient phone number (10 digits)", "9876543210"],
      [/^Commission amount in /, "50"],
    ],
    amount: /^Commission amount in /,
    add: "Add commission entry",
    remove: "Delete commission for Ravi",
    empty: "No entries today",
  },
  {
    name: "expense",
    Panel: ExpensePanel,
    kind: "expense",
    section: "expenses",
    fields: [
      ["Expense description (required)", "Tea"],
      ["Expense amount", "30"],
    ],
    amount: "Expense amount",
    add: "Add expense entry",
    remove: "Delete expense: Tea",
    empty: "No expenses today",
  },
];

describe.each(panels)("the $name panel", (p) => {
  it("keeps the form and says why when the store refuses, then adds and deletes the entry", async () => {
    const rows = faultyRows(freshStore().rows);
    setRecordRows(rows);
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<p.Panel />);
    fireEvent.click(screen.getByRole("button", { name: `Expand ${p.section} section` }));
    await screen.findByText(p.empty);

    rows.refuse = refusePutsOf(p.kind, () => new Error("disk full"));
    for (const [name, value] of p.fields) fireEvent.input(input(name), { target: { value } });
    fireEvent.click(screen.getByRole("button", { name: p.add }));
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toBe(`The ${p.kind} was not saved: disk full`);
    expect(input(p.amount).value).not.toBe("");
    expect(screen.queryByRole("button", { name: p.remove })).toBeNull();

    rows.refuse = undefined;
    fireEvent.click(screen.getByRole("button", { name: p.add }));
    await screen.findByRole("button", { name: p.remove });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(input(p.amount).value).toBe("");
    expect(screen.getByText("Total Today")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: p.remove }));
    await screen.findByText(p.empty);
  });
});
