// The colours of the visitors-per-hour bars, one per series in counting order, shared by the
// Reports tab's chart and the sales PDF so the two read alike.

const SERIES_COLOURS: readonly (readonly [number, number, number])[] = [
  [59, 130, 246],
  [245, 158, 11],
  [16, 185, 129],
  [148, 163, 184],
];

/** The series' colour as red, green and blue from 0 to 255. */
export function seriesRgb(index: number): readonly [number, number, number] {
  return SERIES_COLOURS[index % SERIES_COLOURS.length]!;
}

/** The series' colour as CSS text. */
export function seriesCss(index: number): string {
  return `rgb(${seriesRgb(index).join(", ")})`;
}
