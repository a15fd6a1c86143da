// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { FolderField, type FolderFieldLook } from "./FolderField";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const looks: [FolderFieldLook, button: string][] = [
  ["card", "folder-pick"],
  ["dialog", "storage-browse"],
];

describe.each(looks)("a folder field on the %s", (look, buttonClass) => {
  function show(pick: () => Promise<string | null>) {
    const onPick = vi.fn();
    render(
      <FolderField
        look={look}
        id="db"
        label="Database folder"
        value="/opt/duzov/data"
        folders={{ pick }}
        onPick={onPick}
      />,
    );
    const button = screen.getByRole("button", { name: "Browse for the database folder" });
    expect(button.classList.contains(buttonClass)).toBe(true);
    expect(screen.getByLabelText<HTMLInputElement>("Database folder").value).toBe(
      "/opt/duzov/data",
    );
    return { onPick, button };
  }

  it("takes the folder the person picked", async () => {
    const { onPick, button } = show(() => Promise.resolve("/mnt/d/duzov"));
    fireEvent.click(button);
    await waitFor(() => expect(onPick).toHaveBeenCalledWith("/mnt/d/duzov"));
  });

  it.each([
    ["a cancelled pick", () => Promise.resolve(null), false],
    ["an empty answer", () => Promise.resolve(""), false],
    ["a failed picker", () => Promise.reject(new Error("picker failed")), true],
  ])("keeps the field after %s", async (_, pick, warns) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { onPick, button } = show(pick);
    fireEvent.click(button);
    // The pick settles within a turn of the event loop.
    await new Promise((settled) => setTimeout(settled, 0));
    expect(onPick).not.toHaveBeenCalled();
    expect(warn.mock.calls.length > 0).toBe(warns);
  });
});
