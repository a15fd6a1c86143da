// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CounterCard } from "./CounterCard";

afterEach(cleanup);

function card(count: number) {
  const onSet = vi.fn();
  const onIncrease = vi.fn();
  const onDecrease = vi.fn();
  render(
    <CounterCard
      label="Adults"
      emoji="👤"
      count={count}
      price={100}
      symbol="₹"
      color="#8B5E3C"
      onIncrease={onIncrease}
      onDecrease={onDecrease}
      onSet={onSet}
    />,
  );
  return { onSet, onIncrease, onDecrease };
}

function openEntry(count: number) {
  fireEvent.click(
    screen.getByRole("button", { name: `Adults count: ${count}. Activate to type a number.` }),
  );
  return screen.getByRole<HTMLInputElement>("spinbutton", { name: "Adults count" });
}

describe("CounterCard direct entry", () => {
  it.each([
    ["12.9", "Enter", 12],
    ["-3", "Enter", 0],
    ["", "Enter", 0],
    ["40", "Enter", 40],
  ])("typing %j then %s sets %i", (text, key, value) => {
    const { onSet } = card(5);
    const field = openEntry(5);
    fireEvent.input(field, { target: { value: text } });
    fireEvent.keyDown(field, { key });
    expect(onSet.mock.calls).toEqual([[value]]);
    expect(screen.queryByRole("spinbutton")).toBeNull();
  });

  it("opens focused, empty for a zero count and holding the count otherwise", () => {
    card(0);
    const empty = openEntry(0);
    expect(empty.value).toBe("");
    expect(document.activeElement).toBe(empty);
    cleanup();
    card(7);
    expect(openEntry(7).value).toBe("7");
  });

  it("keeps the count on Escape", () => {
    const { onSet } = card(5);
    const field = openEntry(5);
    fireEvent.input(field, { target: { value: "9" } });
    fireEvent.keyDown(field, { key: "Escape" });
    fireEvent.blur(field);
    expect(onSet).not.toHaveBeenCalled();
    expect(screen.queryByRole("spinbutton")).toBeNull();
  });

  it("commits once when leaving the field, also after Enter", () => {
    const { onSet } = card(1);
    const field = openEntry(1);
    fireEvent.input(field, { target: { value: "3" } });
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.blur(field);
    expect(onSet.mock.calls).toEqual([[3]]);

    const again = openEntry(1);
    fireEvent.input(again, { target: { value: "8" } });
    fireEvent.blur(again);
    expect(onSet.mock.calls).toEqual([[3], [8]]);
  });

  it("opens with the keyboard", () => {
    card(2);
    fireEvent.keyDown(screen.getByTitle("Tap to enter a number directly"), { key: " " });
    expect(screen.getByRole("spinbutton", { name: "Adults count" })).toBeTruthy();
  });
});

describe("CounterCard buttons and subtotal", () => {
  it("disables decrease at zero and shows no subtotal", () => {
    card(0);
    expect(
      screen.getByRole<HTMLButtonElement>("button", { name: "Decrease Adults count" }).disabled,
    ).toBe(true);
    expect(screen.queryByText(/Subtotal/)).toBeNull();
    expect(screen.getByText("₹100.00 / person")).toBeTruthy();
  });

  it("shows the subtotal and passes the steps on", () => {
    const { onIncrease, onDecrease } = card(3);
    expect(screen.getByText("Subtotal: ₹300.00")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Increase Adults count" }));
    fireEvent.click(screen.getByRole("button", { name: "Decrease Adults count" }));
    expect([onIncrease.mock.calls.length, onDecrease.mock.calls.length]).toEqual([1, 1]);
  });
});
