// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
import { StorageLocationSetup } from "./StorageLocationSetup";

/** What a command answers: any value, or { fail } to reject with that text, or { hold }. */
type Answer = unknown;
interface Call {
  command: string;
  args: Record<string, string>;
}

/** A bridge whose answers are queued per command; a { fail } answer rejects. */
function installHost(answers: Record<string, Answer[]>) {
  const calls: Call[] = [];
  const pending: (() => void)[] = [];
  window.__DUZOV_HOST__ = {
    invoke(command, args = {}) {
      calls.push({ command, args });
      const queue = answers[command] ?? [];
      const answer = queue.length > 1 ? queue.shift() : queue[0];
      if (answer && typeof answer === "object" && "hold" in answer) {
        return new Promise((resolve) => pending.push(() => resolve(null)));
      }
      if (answer && typeof answer === "object" && "fail" in answer) {
        // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- the host rejects with its error text, a string
        return Promise.reject((answer as { fail: string }).fail);
      }
      return Promise.resolve(answer ?? null);
    },
  };
  return { calls, release: () => pending.splice(0).forEach((go) => go()) };
}

afterEach(() => {
  cleanup();
  delete window.__DUZOV_HOST__;
});

const defaults = { db_dir: "/opt/duzov/data", backup_dir: "/opt/duzov/data/backups" };

function start() {
  render(
    <StorageLocationSetup>
      <p>the page</p>
    </StorageLocationSetup>,
  );
}

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label);
const button = (name: string | RegExp) => screen.getByRole<HTMLButtonElement>("button", { name });

describe("StorageLocationSetup", () => {
  it("goes straight on in a plain browser", () => {
    start();
    expect(screen.getByText("the page")).toBeTruthy();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it.each([
    ["the folders are chosen", { paths_configured: [true] }],
    ["the host cannot tell", { paths_configured: [{ fail: "Cannot resolve executable path" }] }],
  ])("shows no dialog when %s", async (_, answers) => {
    const host = installHost(answers);
    start();
    await screen.findByText("the page");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(host.calls.map((c) => c.command)).toEqual(["paths_configured"]);
  });

  it("offers the default folders and saves them as shown", async () => {
    const host = installHost({ paths_configured: [false], get_data_paths: [defaults] });
    start();
    await screen.findByRole("dialog", { name: "Choose Storage Locations" });
    expect(screen.getByText("the page")).toBeTruthy();
    expect(field("Database folder").value).toBe(defaults.db_dir);
    expect(field("Backup folder").value).toBe(defaults.backup_dir);
    fireEvent.click(button("Save & Continue"));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(host.calls.at(-1)).toEqual({
      command: "set_data_paths",
      args: { dbDir: defaults.db_dir, backupDir: defaults.backup_dir },
    });
  });

  it("sends two empty folders when the defaults could not be read", async () => {
    const host = installHost({
      paths_configured: [false],
      get_data_paths: [{ fail: "no folder" }],
    });
    start();
    await screen.findByRole("dialog");
    expect(field("Database folder").placeholder).toBe("Default (next to app)");
    expect(field("Backup folder").placeholder).toBe("Default (next to app, /backups)");
    fireEvent.click(button("Save & Continue"));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(host.calls.at(-1)?.args).toEqual({ dbDir: "", backupDir: "" });
  });

  it("takes a picked folder and keeps the field when the picker is cancelled", async () => {
    installHost({
      paths_configured: [false],
      get_data_paths: [defaults],
      pick_folder: ["/mnt/d/duzov", null, { fail: "picker failed" }],
    });
    start();
    await screen.findByRole("dialog");
    fireEvent.click(button("Browse for the database folder"));
    await waitFor(() => expect(field("Database folder").value).toBe("/mnt/d/duzov"));
    fireEvent.click(button("Browse for the backup folder"));
    fireEvent.click(button("Browse for the backup folder"));
    await Promise.resolve();
    expect(field("Backup folder").value).toBe(defaults.backup_dir);
    expect(button("Browse for the backup folder").title).toBe("Browse");
  });

  it("stays open with the buttons enabled again when saving fails", async () => {
    const host = installHost({
      paths_configured: [false],
      get_data_paths: [defaults],
      accept_default_paths: [{ fail: "Access is denied. (os error 5)" }],
    });
    start();
    await screen.findByRole("dialog");
    fireEvent.click(button("Use Defaults"));
    expect(button("Saving…").disabled).toBe(true);
    expect(button("Use Defaults").disabled).toBe(true);
    await waitFor(() => expect(button("Save & Continue").disabled).toBe(false));
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(host.calls.at(-1)).toEqual({ command: "accept_default_paths", args: {} });
  });
});
