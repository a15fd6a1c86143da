// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { backupNow, ensureDeviceIdentity, restoreFromMirror, silentLocalBackup } from "../store";
import { AUTO_BACKUP_INTERVAL_MS, AutoBackup } from "./AutoBackup";
import { RestoreGate } from "./RestoreGate";

vi.mock("../store", () => ({
  restoreFromMirror: vi.fn(),
  ensureDeviceIdentity: vi.fn(),
  backupNow: vi.fn(),
  silentLocalBackup: vi.fn(),
}));

const restore = vi.mocked(restoreFromMirror);
const identity = vi.mocked(ensureDeviceIdentity);
const backup = vi.mocked(backupNow);
const silent = vi.mocked(silentLocalBackup);

beforeEach(() => {
  vi.clearAllMocks();
});
afterEach(cleanup);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe("RestoreGate", () => {
  it("shows nothing until the restore and then the device identity are done", async () => {
    const restored = deferred<boolean>();
    const identified = deferred<string>();
    restore.mockReturnValue(restored.promise);
    identity.mockReturnValue(identified.promise);
    render(
      <RestoreGate>
        <p>the page</p>
      </RestoreGate>,
    );
    expect(identity).not.toHaveBeenCalled();
    restored.resolve(true);
    await vi.waitFor(() => expect(identity).toHaveBeenCalled());
    expect(screen.queryByText("the page")).toBeNull();
    identified.resolve("id");
    await screen.findByText("the page");
  });

  it("shows the page when both steps fail", async () => {
    restore.mockRejectedValue(new Error("cannot decrypt"));
    identity.mockRejectedValue("get_machine_id failed");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    render(
      <RestoreGate>
        <p>the page</p>
      </RestoreGate>,
    );
    await screen.findByText("the page");
    expect(warn).toHaveBeenCalledTimes(2);
  });
});

describe("AutoBackup", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    backup.mockResolvedValue(undefined);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  function setVisibility(state: "hidden" | "visible") {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
    document.dispatchEvent(new Event("visibilitychange"));
  }

  it("backs up every five minutes and swallows failures", async () => {
    backup.mockRejectedValueOnce("disk full");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    render(
      <AutoBackup>
        <p>the page</p>
      </AutoBackup>,
    );
    expect(screen.getByText("the page")).toBeTruthy();
    vi.advanceTimersByTime(AUTO_BACKUP_INTERVAL_MS - 1);
    expect(backup).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    vi.advanceTimersByTime(AUTO_BACKUP_INTERVAL_MS);
    expect(backup).toHaveBeenCalledTimes(2);
    await vi.waitFor(() => expect(warn).toHaveBeenCalledTimes(1));
  });

  it("makes a silent local backup and a backup when hidden, one silent backup on unload", () => {
    render(<AutoBackup>page</AutoBackup>);
    setVisibility("visible");
    expect(silent).not.toHaveBeenCalled();
    setVisibility("hidden");
    expect([silent.mock.calls.length, backup.mock.calls.length]).toEqual([1, 1]);
    window.dispatchEvent(new Event("beforeunload"));
    window.dispatchEvent(new Event("pagehide"));
    expect([silent.mock.calls.length, backup.mock.calls.length]).toEqual([2, 1]);
  });

  it("stops the timer and the listeners when it goes away", () => {
    const { unmount } = render(<AutoBackup>page</AutoBackup>);
    unmount();
    vi.advanceTimersByTime(AUTO_BACKUP_INTERVAL_MS * 3);
    setVisibility("hidden");
    window.dispatchEvent(new Event("pagehide"));
    expect(backup).not.toHaveBeenCalled();
    expect(silent).not.toHaveBeenCalled();
  });
});
