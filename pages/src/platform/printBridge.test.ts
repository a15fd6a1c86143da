// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  PRINT_ANSWER_MARK,
  PRINT_CALL_MARK,
  printDocumentOnHost,
  printWindowPageOnHost,
} from "./printBridge";

function hostAnswering(answer: () => Promise<unknown>) {
  const invoke = vi.fn((_command: string, _args?: Record<string, string>) => answer());
  window.__DUZOV_HOST__ = { invoke };
  return invoke;
}

afterEach(() => {
  delete window.__DUZOV_HOST__;
});

describe("the print commands", () => {
  it.each([
    [
      { printed: true, printer: "TM-T20" },
      { kind: "printed", printer: "TM-T20" },
    ],
    [
      { printed: true, printer: "TM-T20", warning: "not saved" },
      { kind: "printed", printer: "TM-T20", warning: "not saved" },
    ],
    [{ printed: false, cancelled: true }, { kind: "cancelled" }],
  ])("reads the host's reply %j", async (reply, outcome) => {
    hostAnswering(() => Promise.resolve(reply));
    expect(await printDocumentOnHost("ticket", "<p>t</p>", "saved", 88.25)).toEqual(outcome);
    expect(await printWindowPageOnHost("summary", "saved")).toEqual(outcome);
  });

  it("gives the host's reason when the print failed, without throwing", async () => {
    // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- the host rejects with its error text, a string
    hostAnswering(() => Promise.reject('The printer "TM" did not print: Printer TM not found'));
    expect(await printWindowPageOnHost("summary", "dialog")).toEqual({
      kind: "failed",
      reason: 'The printer "TM" did not print: Printer TM not found',
    });
  });

  it.each([
    [88.25, "88.3"],
    [undefined, ""],
    [Number.NaN, ""],
    [0, ""],
  ])("sends the printed length %s as %j", async (length, text) => {
    const invoke = hostAnswering(() => Promise.resolve({ printed: true, printer: "P" }));
    await printDocumentOnHost("ticket", "<p>t</p>", "saved", length);
    expect(invoke).toHaveBeenCalledWith("print_document", {
      kind: "ticket",
      document: "<p>t</p>",
      choose: "saved",
      lengthMm: text,
    });
  });

  it("marks the moment each document reaches the host, keeping only the newest mark", async () => {
    const marksAtCall: string[][] = [];
    hostAnswering(() => {
      marksAtCall.push(
        performance
          .getEntriesByName(PRINT_CALL_MARK)
          .map((m) => String((m as PerformanceMark).detail)),
      );
      return Promise.resolve({ printed: true, printer: "P" });
    });
    await printDocumentOnHost("ticket", "<p>1</p>", "saved", 80);
    await printDocumentOnHost("summary", "<p>2</p>", "saved", 80);
    expect(marksAtCall).toEqual([["ticket"], ["summary"]]);
  });

  it.each([
    ["printed", () => Promise.resolve({ printed: true, printer: "P" })],
    // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- the host rejects with its error text, a string
    ["refused", () => Promise.reject("Printer P not found")],
  ])("marks the host's answer after the call once the print is %s", async (_how, answer) => {
    let answeredBeforeReply = 0;
    hostAnswering(() => {
      answeredBeforeReply = performance.getEntriesByName(PRINT_ANSWER_MARK).length;
      return answer();
    });
    performance.clearMarks(PRINT_ANSWER_MARK);
    await printDocumentOnHost("ticket", "<p>1</p>", "saved", 80);
    const [call] = performance.getEntriesByName(PRINT_CALL_MARK);
    const answered = performance.getEntriesByName(PRINT_ANSWER_MARK);
    expect(answeredBeforeReply).toBe(0);
    expect(answered).toHaveLength(1);
    expect(answered[0]!.startTime).toBeGreaterThanOrEqual(call!.startTime);
    expect((answered[0] as PerformanceMark).detail).toBe("ticket");
  });
});
