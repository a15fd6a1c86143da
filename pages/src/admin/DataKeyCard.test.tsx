// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
import type { DataKeyStorage } from "../platform";
import { rewriteOlderRows, startDataKey } from "../store";
import { sealWithPassphrase } from "../store/envelope";
import { fallbackPassphrase } from "../store/secrets";
import { freshStore } from "../testing/freshStore";
import { adoptDataKey } from "../store/dataKey";
import { fakeDataKeys, readyState, RECOVERY_KEY, setPlatformWith } from "../testing/fakeDataKeys";
import { DataKeyCard } from "./DataKeyCard";

afterEach(() => {
  cleanup();
  adoptDataKey(null);
});

const FILE_NOTICE =
  "The keyring could not be reached, so the data key is kept in a file of this account: " +
  "anyone who can read this account's files can open the records.";

/** The card as the Backup tab shows it, once the start has found the key. */
async function cardFor(storage: DataKeyStorage, where: string, notice: string) {
  const found = await readyState({ storage, where, notice });
  setPlatformWith(fakeDataKeys({ start: found, opened: found }));
  await startDataKey();
  render(<DataKeyCard />);
  return screen.getByRole("region", { name: "Data key" });
}

describe("the Data key card", () => {
  it.each<[DataKeyStorage, string, string, string]>([
    ["keyring", "login keyring", "", "In this computer's keyring"],
    [
      "file",
      "/home/gate/.local/share/zuvo-duzov/data-key",
      FILE_NOTICE,
      "In a file of this account: /home/gate/.local/share/zuvo-duzov/data-key",
    ],
    ["browser", "zuvo-duzov-keys", "Kept by this browser.", "In this browser"],
  ])(
    "says a key kept in %s is kept where it is, and warns of what weakens it",
    async (storage, where, notice, said) => {
      const card = await cardFor(storage, where, notice);
      expect(within(card).getByText(said)).toBeTruthy();
      const warning = card.querySelector(".data-key-warning");
      expect(warning?.textContent ?? "").toBe(notice);
    },
  );

  it("shows the recovery key to the admin, and Escape puts it away", async () => {
    const card = await cardFor("file", "/home/gate/.local/share/zuvo-duzov/data-key", FILE_NOTICE);
    fireEvent.click(within(card).getByRole("button", { name: "Show recovery key" }));
    const dialog = screen.getByRole("dialog", { name: "Your recovery key" });
    await within(dialog).findByText(RECOVERY_KEY);
    fireEvent.keyDown(document, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("says how far the older records are sealed under the key, and what was left", async () => {
    const store = freshStore();
    const older = (id: string, passphrase: string) => ({
      op: "put" as const,
      kind: "expense" as const,
      id,
      day: "2025-03-13",
      created: "",
      body: sealWithPassphrase(`ZQ1:{"id":"${id}"}`, passphrase),
    });
    await store.rows.write([older("e1", fallbackPassphrase), older("e2", "another device's")]);
    const card = await cardFor("keyring", "login keyring", "");
    await rewriteOlderRows();
    await within(card).findByText(
      "Older records sealed under the data key: 1. 1 older record opens on no key of this " +
        "computer and was left as it is.",
    );
  });
});
