import { describe, expect, it } from "vitest";
import { KEPT_SHAPES, lengthOncePerShape } from "./ticketLength";

const ticket = (number: string, total: string) =>
  `<html><body><p>${number}</p><p>Total ₹${total}</p><p>14:02</p></body></html>`;

/** A layout that counts its runs and gives each ticket's text length as its length. */
function countingLayout(answer: (html: string) => number | undefined = (html) => html.length) {
  const laidOut: string[] = [];
  let release = () => {};
  const held = new Promise<void>((done) => (release = done));
  const measure = async (html: string) => {
    laidOut.push(html);
    await held;
    return answer(html);
  };
  return { laidOut, release, measure };
}

describe("lengthOncePerShape", () => {
  it("lays each shape out once, sharing a layout still running", async () => {
    const layout = countingLayout();
    const lengthOf = lengthOncePerShape(layout.measure);
    const first = lengthOf(ticket("20261216-ZUVO-001", "100"));
    const meanwhile = lengthOf(ticket("20261216-ZUVO-002", "150"));
    layout.release();
    expect(await meanwhile).toBe(await first);
    expect(await lengthOf(ticket("20261217-ZUVO-999", "900"))).toBe(await first);
    expect(layout.laidOut).toEqual([ticket("20261216-ZUVO-001", "100")]);
  });

  it.each([
    ["a number of four digits", ticket("20261216-ZUVO-1000", "100")],
    ["a total of four digits", ticket("20261216-ZUVO-001", "1000")],
    ["other words", ticket("20261216-ZUVO-001", "100").replace("Total", "Paid")],
  ])("lays out again for %s", async (_what, other) => {
    const layout = countingLayout();
    layout.release();
    const lengthOf = lengthOncePerShape(layout.measure);
    await lengthOf(ticket("20261216-ZUVO-001", "100"));
    expect(await lengthOf(other)).toBe(other.length);
    expect(layout.laidOut).toHaveLength(2);
  });

  it.each([
    ["no length", () => undefined],
    [
      "a failed layout",
      () => {
        throw new Error("the frame was refused");
      },
    ],
  ])("keeps nothing after %s, so the next ticket is laid out again", async (_what, answer) => {
    const layout = countingLayout(answer);
    layout.release();
    const lengthOf = lengthOncePerShape(layout.measure);
    expect(await lengthOf(ticket("20261216-ZUVO-001", "100"))).toBeUndefined();
    await lengthOf(ticket("20261216-ZUVO-002", "100"));
    expect(layout.laidOut).toHaveLength(2);
  });

  it("forgets the shape unused longest once more are kept than a counter needs", async () => {
    const layout = countingLayout();
    layout.release();
    const lengthOf = lengthOncePerShape(layout.measure);
    const shapes = Array.from({ length: KEPT_SHAPES + 1 }, (_, i) => ticket("1", "x".repeat(i)));
    for (const html of shapes) {
      await lengthOf(html);
      // The first stays in use, so the second is the one left out.
      await lengthOf(shapes[0]!);
    }
    await lengthOf(shapes[0]!);
    await lengthOf(shapes[1]!);
    expect(layout.laidOut).toEqual([...shapes, shapes[1]]);
  });

  it("gives a shape's length at once only after its layout has given one", async () => {
    const layout = countingLayout((html) => (html.includes("Paid") ? undefined : 88));
    const lengthOf = lengthOncePerShape(layout.measure);
    const first = ticket("20261216-ZUVO-001", "100");
    const unpriced = first.replace("Total", "Paid");
    expect(lengthOf.settled(first)).toBeUndefined();
    const laying = lengthOf(first);
    const nothing = lengthOf(unpriced);
    expect(lengthOf.settled(first)).toBeUndefined();
    layout.release();
    await Promise.all([laying, nothing]);
    expect([
      lengthOf.settled(ticket("20261216-ZUVO-002", "150")),
      lengthOf.settled(unpriced),
      lengthOf.settled(ticket("20261216-ZUVO-003", "1500")),
    ]).toEqual([88, undefined, undefined]);
  });

  it("forgets a settled length with its shape", async () => {
    const layout = countingLayout();
    layout.release();
    const lengthOf = lengthOncePerShape(layout.measure);
    const shapes = Array.from({ length: KEPT_SHAPES + 1 }, (_, i) => ticket("1", "x".repeat(i)));
    for (const html of shapes) await lengthOf(html);
    expect(lengthOf.settled(shapes[0]!)).toBeUndefined();
    expect(lengthOf.settled(shapes[1]!)).toBe(shapes[1]!.length);
  });
});
