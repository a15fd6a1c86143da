import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { invokeHost, unansweredText, type HostCommand } from "./hostBridge";

// A host that answers only the commands it is told to, when it is told to.
function stallingHost() {
  const pending = new Map<string, (value: unknown) => void>();
  vi.stubGlobal("window", {
    __DUZOV_HOST__: {
      invoke: (command: string) => new Promise((resolve) => pending.set(command, resolve)),
    },
  });
  return pending;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("invokeHost when the program does not answer", () => {
  test.each<[HostCommand, number]>([
    ["paths_configured", 15_000],
    ["list_backup_files", 15_000],
    ["record_write", 60_000],
  ])("%s gives up after %i ms with a message naming it, and logs it", async (command, ms) => {
    stallingHost();
    let settled = false;
    const outcome = invokeHost(command).then(
      () => "answered",
      (error: unknown) => error,
    );
    void outcome.finally(() => (settled = true));
    await vi.advanceTimersByTimeAsync(ms - 1);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    const text = unansweredText(command, ms);
    expect(await outcome).toBe(text);
    expect(text).toContain(`"${command}"`);
    expect(text).toContain("Try again");
    expect(console.error).toHaveBeenCalledWith(text);
  });

  test.each<HostCommand>(["pick_folder", "print_document", "record_backup", "restore_backup_file"])(
    "%s waits for as long as its person or its progress takes",
    async (command) => {
      const pending = stallingHost();
      let settled = false;
      const call = invokeHost(command).finally(() => (settled = true));
      await vi.advanceTimersByTimeAsync(10 * 60_000);
      expect(settled).toBe(false);
      pending.get(command)?.("chosen");
      expect(await call).toBe("chosen");
    },
  );

  test("an answer in time is the answer, and no late error follows", async () => {
    const pending = stallingHost();
    const call = invokeHost("paths_configured");
    await vi.advanceTimersByTimeAsync(14_000);
    pending.get("paths_configured")?.(true);
    expect(await call).toBe(true);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(console.error).not.toHaveBeenCalled();
  });
});
