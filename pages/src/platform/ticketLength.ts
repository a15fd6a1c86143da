// The ticket's printed length, laid out once per shape of ticket. Laying a ticket out in a
// hidden frame takes tens of milliseconds, between the operator's Print and the printer;
// tickets that differ only in their figures (number, date, time, counts, amounts of the same
// number of digits) lay out alike, since the receipt fonts' digits are all one width.

/** Lengths kept: a counter's tickets come in a handful of shapes. */
export const KEPT_SHAPES = 16;

export type MeasureLength = (html: string) => Promise<number | undefined>;

/** The ticket with every digit made 0: tickets of one shape share it. */
export function ticketShape(html: string): string {
  return html.replace(/\d/g, "0");
}

/** Lengths by shape, awaited; `settled` gives one at once when its layout has ended. */
export interface ShapeLengths extends MeasureLength {
  /** The shape's length once its layout has given one; undefined before, or when it gave none. */
  settled(html: string): number | undefined;
}

/**
 * `measure`, run once for each shape of ticket: later tickets of a shape, and those asked
 * while it is being laid out, share its length. A layout that gives no length is not kept,
 * so the next ticket of that shape is laid out again.
 */
export function lengthOncePerShape(measure: MeasureLength): ShapeLengths {
  const kept = new Map<string, Promise<number | undefined>>();
  const ended = new Map<string, number>();
  const lengthOf = (html: string) => {
    const shape = ticketShape(html);
    const known = kept.get(shape);
    if (known) {
      // The newest used goes last, so the shape left out when full is the longest unused.
      kept.delete(shape);
      kept.set(shape, known);
      return known;
    }
    const length = measure(html).catch(() => undefined);
    kept.set(shape, length);
    void length.then((mm) => {
      if (kept.get(shape) !== length) return;
      if (mm === undefined) kept.delete(shape);
      else ended.set(shape, mm);
    });
    if (kept.size > KEPT_SHAPES) {
      const oldest = kept.keys().next().value!;
      kept.delete(oldest);
      ended.delete(oldest);
    }
    return length;
  };
  return Object.assign(lengthOf, {
    settled: (html: string) => {
      const shape = ticketShape(html);
      const known = kept.get(shape);
      if (!known || !ended.has(shape)) return undefined;
      kept.delete(shape);
      kept.set(shape, known);
      return ended.get(shape);
    },
  });
}
