// The persons scale of the visitors-per-hour chart, shared by every drawing of it so the grid
// lines read alike on paper and on screen.

/** The grid lines above the foot of the scale. */
export const GRID_LINES = 4;

/** A scale's top that divides into GRID_LINES whole steps: 1, 2 or 5 times a power of ten each. */
export function scaleTop(most: number): number {
  const rough = Math.max(1, most) / GRID_LINES;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough) ?? 10 * power;
  return Math.max(GRID_LINES, Math.ceil(step) * GRID_LINES);
}
