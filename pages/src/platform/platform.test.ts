import { afterEach, describe, expect, it, vi } from "vitest";
import { platform, setPlatform } from "./platform";

afterEach(() => {
  vi.unstubAllGlobals();
  setPlatform(undefined);
});

describe("the platform", () => {
  it("is the browser's without the host, and stays chosen when a bridge appears later", async () => {
    const chosen = platform();
    expect(chosen.folders).toBeNull();
    expect(chosen.printing.printers).toBeNull();
    expect(await chosen.machineId()).toBe("");
    vi.stubGlobal("window", { __DUZOV_HOST__: { invoke: vi.fn() } });
    expect(platform()).toBe(chosen);
  });

  it("is the desktop host's when its bridge is there, asking the host what the browser cannot", async () => {
    const invoke = vi.fn((command: string) =>
      Promise.resolve(command === "get_machine_id" ? "4c4c4544" : { printer: "P", paper: "58 mm" }),
    );
    vi.stubGlobal("window", { __DUZOV_HOST__: { invoke } });
    const chosen = platform();
    expect(await chosen.machineId()).toBe("4c4c4544");
    expect(await chosen.printing.printers?.chosen("summary")).toEqual({
      printer: "P",
      paper: "58 mm",
    });
    expect(chosen.folders).not.toBeNull();
    expect(invoke.mock.calls).toEqual([
      ["get_machine_id", {}],
      ["get_printer", { kind: "summary" }],
    ]);
  });

  it("can be replaced, and chosen afresh after", () => {
    const replacement = { ...platform(), folders: null };
    setPlatform(replacement);
    expect(platform()).toBe(replacement);
    setPlatform(undefined);
    expect(platform()).not.toBe(replacement);
  });
});
