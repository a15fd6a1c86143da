// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { PRINT_FRAME_ID, printTicketDocument } from "./printTicket";

// happy-dom gives script-made frames no document: the path of a web view that
// refuses the frame. The printing path itself is tested in Chromium (e2e/browser).
describe("printTicketDocument without a frame document", () => {
  it("removes the frame and prints nothing", () => {
    vi.useFakeTimers();
    const open = vi.spyOn(window, "open");
    document.body.insertAdjacentHTML("beforeend", `<iframe id="${PRINT_FRAME_ID}"></iframe>`);
    printTicketDocument("<!DOCTYPE html><html><body>ticket</body></html>");
    vi.advanceTimersByTime(1000);
    expect(document.getElementById(PRINT_FRAME_ID)).toBeNull();
    expect(open).not.toHaveBeenCalled();
    vi.useRealTimers();
  });
});
