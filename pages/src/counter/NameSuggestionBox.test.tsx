// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { NameSuggestion } from "./nameSuggestions";
import { NameSuggestionBox } from "./NameSuggestionBox";

afterEach(cleanup);

const suggestions: NameSuggestion[] = [
  { name: "Ravi Kumar", phone: "9876543210", amount: 150, notes: "gate 2" },
  { name: "Asha", phone: "", amount: 75.5, notes: null },
];

function box() {
  const onTake = vi.fn();
  const onEnter = vi.fn();
  function Field() {
    const [value, setValue] = useState("");
    return (
      <>
        <NameSuggestionBox
          value={value}
          suggestions={suggestions}
          symbol="₹"
          placeholder="Person's name *"
          label="Commission recipient name"
          onInput={setValue}
          onTake={(s) => {
            onTake(s);
            setValue(s.name);
          }}
          onEnter={onEnter}
        />
        <button type="button">elsewhere</button>
      </>
    );
  }
  render(<Field />);
  const field = screen.getByRole("combobox", { name: "Commission recipient name" });
  return { field, onTake, onEnter };
}

const options = () => screen.queryAllByRole("option").map((o) => o.textContent);

describe("NameSuggestionBox", () => {
  it("opens on focus as a list box the field controls, and closes on a press outside", () => {
    const { field } = box();
    expect(field.getAttribute("aria-expanded")).toBe("false");
    fireEvent.focus(field);
    const list = screen.getByRole("listbox", { name: "Name suggestions" });
    expect(field.getAttribute("aria-expanded")).toBe("true");
    expect(field.getAttribute("aria-controls")).toBe(list.id);
    expect(options()).toEqual(["Ravi Kumar · 9876543210 — gate 2₹150.00", "Asha₹75.50"]);
    fireEvent.mouseDown(screen.getByRole("button", { name: "elsewhere" }));
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("takes a row pressed with the mouse, keeping the focus in the field", async () => {
    const { field, onTake } = box();
    await act(() => field.focus());
    const pressed = fireEvent.mouseDown(screen.getByRole("option", { name: /^Asha/ }));
    // The press is kept from moving the focus out of the field.
    expect(pressed).toBe(false);
    expect(onTake).toHaveBeenCalledWith(suggestions[1]);
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(field);
  });

  it("gives Enter to the form only while no list shows", () => {
    const { field, onTake, onEnter } = box();
    fireEvent.focus(field);
    fireEvent.input(field, { target: { value: "zz" } });
    expect(screen.queryByRole("listbox")).toBeNull();
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onEnter).toHaveBeenCalledTimes(1);

    fireEvent.input(field, { target: { value: "a" } });
    expect(options()).toHaveLength(2);
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onEnter).toHaveBeenCalledTimes(1);
    expect(onTake).toHaveBeenCalledWith(suggestions[0]);
  });

  it("moves the highlight back to the first match when the text changes", () => {
    const { field } = box();
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: "ArrowDown" });
    expect(screen.getAllByRole("option")[1]?.getAttribute("aria-selected")).toBe("true");
    fireEvent.input(field, { target: { value: "a" } });
    expect(screen.getAllByRole("option")[0]?.getAttribute("aria-selected")).toBe("true");
    expect(field.getAttribute("aria-activedescendant")).toBe(screen.getAllByRole("option")[0]?.id);
  });
});
