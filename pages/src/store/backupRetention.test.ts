import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { BACKUPS_KEPT, backupsToKeep } from "./backupRetention";

const originalTz = process.env.TZ;
beforeEach(() => {
  process.env.TZ = "Asia/Kolkata";
});
afterEach(() => {
  process.env.TZ = originalTz;
});

const NOW = new Date("2025-03-14T12:00:00+05:30");
const local = (text: string) => ({ key: text, millis: new Date(`${text}+05:30`).getTime() });

describe("which backups stay", () => {
  it("the ten newest when they are all of today", () => {
    const today = Array.from({ length: 12 }, (_, i) =>
      local(`2025-03-14T10:${String(i).padStart(2, "0")}:00`),
    );
    const kept = backupsToKeep(today, NOW);
    expect(kept.size).toBe(BACKUPS_KEPT);
    expect(kept.has(today[0]!.key)).toBe(false);
    expect(kept.has(today[1]!.key)).toBe(false);
  });

  it("also the newest of each of the last seven local days, and nothing older", () => {
    const today = Array.from({ length: 10 }, (_, i) => local(`2025-03-14T11:0${i}:00`));
    const older = [
      local("2025-03-13T09:00:00"),
      local("2025-03-13T18:00:00"), // the newest of the 13th
      local("2025-03-08T00:00:00"), // the seventh day back, just after local midnight
      local("2025-03-07T23:59:59"), // the eighth day back
    ];
    const kept = backupsToKeep([...older, ...today], NOW);
    expect([...kept].sort()).toEqual(
      ["2025-03-08T00:00:00", "2025-03-13T18:00:00", ...today.map((b) => b.key)].sort(),
    );
  });

  it("keeps every backup while there are ten or fewer", () => {
    const few = [local("2024-01-01T00:00:00"), local("2025-03-14T11:00:00")];
    expect(backupsToKeep(few, NOW)).toEqual(new Set(few.map((b) => b.key)));
  });
});
