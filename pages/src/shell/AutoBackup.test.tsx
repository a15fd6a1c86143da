// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { backupNow } from "../store";
import { AUTO_BACKUP_INTERVAL_MS, AutoBackup } from "./AutoBackup";

vi.mock("../store", () => ({ backupNow: vi.fn() }));

const backup = vi.mocked(backupNow);

beforeEach(() => {
  vi.clearAllMocks();
  vi.useFakeTimers();
  backup.mockResolvedValue("backup_1.bak");
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function setVisibility(state: "hidden" | "visible") {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
  document.dispatchEvent(new Event("visibilitychange"));
}

describe("AutoBackup", () => {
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

  it("backs up when the window is hidden, and does nothing at unload", () => {
    render(<AutoBackup>page</AutoBackup>);
    setVisibility("visible");
    expect(backup).not.toHaveBeenCalled();
    setVisibility("hidden");
    expect(backup).toHaveBeenCalledTimes(1);
    window.dispatchEvent(new Event("beforeunload"));
    window.dispatchEvent(new Event("pagehide"));
    expect(backup).toHaveBeenCalledTimes(1);
  });

  it("stops the timer and the listener when it goes away", () => {
    const { unmount } = render(<AutoBackup>page</AutoBackup>);
    unmount();
    vi.advanceTimersByTime(AUTO_BACKUP_INTERVAL_MS * 3);
    setVisibility("hidden");
    expect(backup).not.toHaveBeenCalled();
  });
});
