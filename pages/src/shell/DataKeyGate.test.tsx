// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { DataKeyState } from "../platform";
import { adoptDataKey, currentDataKey, dataKeyState } from "../store/dataKey";
import {
  fakeDataKeys,
  readyState,
  RECOVERY_KEY,
  REFUSAL,
  setPlatformWith,
  type FakeDataKeys,
} from "../testing/fakeDataKeys";
import { DataKeyGate } from "./DataKeyGate";
import { FolderChoiceOpen } from "./folderChoice";

const LOCKED: DataKeyState = {
  state: "locked",
  notice: "These records were sealed on another computer: type its recovery key to open them.",
};

afterEach(() => {
  cleanup();
  adoptDataKey(null);
  vi.restoreAllMocks();
});

async function start(startsWith: DataKeyState | Error): Promise<FakeDataKeys> {
  const keys = fakeDataKeys({ start: startsWith, opened: await readyState() });
  setPlatformWith(keys);
  render(
    <DataKeyGate>
      <p>the app</p>
    </DataKeyGate>,
  );
  return keys;
}

const field = () => screen.getByLabelText<HTMLTextAreaElement>("Recovery key");
const openButton = () =>
  screen.getByRole<HTMLButtonElement>("button", { name: "Open the records" });

function type(text: string) {
  fireEvent.input(field(), { target: { value: text } });
}

describe("records sealed under a key this computer does not have", () => {
  it("shows the locked screen with the keeper's notice instead of the app", async () => {
    await start(LOCKED);
    await screen.findByRole("heading", { name: "The records are locked" });
    expect(screen.getByText(LOCKED.notice)).toBeTruthy();
    expect(screen.queryByText("the app")).toBeNull();
    expect(openButton().disabled).toBe(true);
  });

  it("keeps the app hidden after a refused key, shows why, and keeps what was typed", async () => {
    const keys = await start(LOCKED);
    await screen.findByRole("heading", { name: "The records are locked" });
    type("7K2M-Q9XD-H4TB-0RWF");
    fireEvent.click(openButton());
    expect((await screen.findByRole("alert")).textContent).toBe(REFUSAL);
    expect(field().value).toBe("7K2M-Q9XD-H4TB-0RWF");
    expect(screen.queryByText("the app")).toBeNull();
    expect(currentDataKey()).toBeNull();
    expect(dataKeyState()).toEqual(LOCKED);
    expect(keys.typed).toEqual(["7K2M-Q9XD-H4TB-0RWF"]);
  });

  it("is busy while the key is checked, then opens the app under the recovered key", async () => {
    const keys = await start(LOCKED);
    await screen.findByRole("heading", { name: "The records are locked" });
    let answer = () => {};
    const recover = keys.recover.bind(keys);
    keys.recover = (text) =>
      new Promise((resolve, reject) => {
        answer = () => void recover(text).then(resolve, reject);
      });
    type(` ${RECOVERY_KEY.toLowerCase()}\n`);
    fireEvent.click(openButton());
    const busy = await screen.findByRole<HTMLButtonElement>("button", {
      name: "Checking the key…",
    });
    expect(busy.disabled).toBe(true);
    expect(screen.queryByText("the app")).toBeNull();
    answer();
    await screen.findByText("the app");
    expect(screen.queryByRole("heading", { name: "The records are locked" })).toBeNull();
    expect(currentDataKey()).toBe(keys.opened.key);
  });

  it("opens with Enter in the field, as a one-line field would", async () => {
    const keys = await start(LOCKED);
    await screen.findByRole("heading", { name: "The records are locked" });
    type(RECOVERY_KEY);
    fireEvent.keyDown(field(), { key: "Enter" });
    await screen.findByText("the app");
    expect(keys.typed).toEqual([RECOVERY_KEY]);
  });
});

describe("records whose key is at hand", () => {
  it.each([
    ["made at this start", true, 1],
    ["found from an earlier start", false, 0],
  ])("shows the app, and the recovery key when the key was %s", async (_, made, dialogs) => {
    await start(await readyState({ made }));
    await screen.findByText("the app");
    expect(screen.queryAllByRole("dialog", { name: "Your recovery key" })).toHaveLength(dialogs);
  });

  it("shows a new key's recovery key once: only its own button closes it", async () => {
    await start(await readyState({ made: true }));
    const dialog = await screen.findByRole("dialog", { name: "Your recovery key" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    await within(dialog).findByText(RECOVERY_KEY);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Your recovery key" })).toBe(dialog);
    fireEvent.click(within(dialog).getByRole("button", { name: "I have kept it" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(screen.getByText("the app")).toBeTruthy();
  });

  it("holds a new key's recovery key back until the first start's folder dialog is closed", async () => {
    setPlatformWith(
      fakeDataKeys({ start: await readyState({ made: true }), opened: await readyState() }),
    );
    const gate = (choosing: boolean) => (
      <FolderChoiceOpen.Provider value={choosing}>
        <DataKeyGate>
          <p>the app</p>
        </DataKeyGate>
      </FolderChoiceOpen.Provider>
    );
    const { rerender } = render(gate(true));
    await screen.findByText("the app");
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender(gate(false));
    expect(screen.getByRole("dialog", { name: "Your recovery key" })).toBeTruthy();
  });

  it("goes on to the app when the key cannot be opened, so the record store can say why", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const failure = new Error("data_key_status: file is not a database");
    await start(failure);
    await screen.findByText("the app");
    expect(warn).toHaveBeenCalledWith("[start] the data key could not be opened", failure);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows nothing at first while the key is looked for, then a quiet word", async () => {
    const keys = fakeDataKeys({ start: LOCKED, opened: await readyState() });
    keys.start = () => new Promise(() => {});
    setPlatformWith(keys);
    render(
      <DataKeyGate>
        <p>the app</p>
      </DataKeyGate>,
    );
    expect(document.body.textContent).toBe("");
    expect((await screen.findByRole("status")).textContent).toMatch(
      /^Opening the records… If the keyring asks for its password, answer its window/,
    );
    expect(screen.queryByText("the app")).toBeNull();
  });
});
