import { describe, expect, it } from "vitest";
import { counterKeyAction, erasedCount, typedCount, type KeyPress } from "./counterKeys";

describe("the ticket panel's keys", () => {
  it.each<[string, KeyPress, ReturnType<typeof counterKeyAction>]>([
    ["a digit", { key: "7" }, { kind: "digit", digit: 7 }],
    ["a digit of the number pad", { key: "0", code: "Numpad0" }, { kind: "digit", digit: 0 }],
    ["plus", { key: "+" }, { kind: "step", by: 1 }],
    ["plus of the number pad", { key: "+", code: "NumpadAdd" }, { kind: "step", by: 1 }],
    ["minus", { key: "-" }, { kind: "step", by: -1 }],
    ["minus of the number pad", { key: "-", code: "NumpadSubtract" }, { kind: "step", by: -1 }],
    ["c", { key: "c" }, { kind: "pay", method: "cash" }],
    ["C", { key: "C" }, { kind: "pay", method: "cash" }],
    ["u", { key: "u" }, { kind: "pay", method: "upi" }],
    ["R, the last ticket again", { key: "R" }, { kind: "reprint" }],
    ["Ctrl+R, the browser's reload", { key: "r", ctrlKey: true }, null],
    ["Enter", { key: "Enter" }, { kind: "confirm" }],
    ["Escape", { key: "Escape" }, { kind: "clear" }],
    ["Backspace", { key: "Backspace" }, { kind: "erase" }],
    ["Tab, left to the browser", { key: "Tab" }, null],
    ["another letter", { key: "x" }, null],
    ["Ctrl+C, a copy", { key: "c", ctrlKey: true }, null],
    ["Alt+1", { key: "1", altKey: true }, null],
    ["Meta+U", { key: "u", metaKey: true }, null],
    ["a digit key without NumLock", { key: "End", code: "Numpad1" }, null],
  ])("%s", (_name, press, action) => {
    expect(counterKeyAction(press)).toEqual(action);
  });
});

describe("typing a count", () => {
  it.each([
    ["a first digit starts the count", 5, 3, false, 3],
    ["a further digit is written after", 1, 2, true, 12],
    ["after 0, a digit is that digit", 0, 4, true, 4],
    ["four digits are the most; a fifth starts again", 1234, 5, true, 5],
  ])("%s", (_name, count, digit, continuing, result) => {
    expect(typedCount(count, digit, continuing)).toBe(result);
  });

  it.each([
    [12, 1],
    [7, 0],
    [0, 0],
  ])("Backspace takes %i to %i", (count, result) => {
    expect(erasedCount(count)).toBe(result);
  });
});
