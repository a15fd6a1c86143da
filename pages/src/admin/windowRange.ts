// Which lines of a long table are drawn: those in view plus a few on either side, so a
// year of tickets scrolls as a table of a few dozen lines.

export interface WindowRange {
  /** First line drawn, and one past the last. */
  start: number;
  end: number;
  /** Space kept above and below the drawn lines, in pixels. */
  before: number;
  after: number;
}

export interface WindowInput {
  scrollTop: number;
  viewportHeight: number;
  lineHeight: number;
  lines: number;
  /** Lines drawn beyond each edge of the view. */
  overscan?: number;
}

export function windowRange({
  scrollTop,
  viewportHeight,
  lineHeight,
  lines,
  overscan = 8,
}: WindowInput): WindowRange {
  if (lines <= 0 || lineHeight <= 0) return { start: 0, end: 0, before: 0, after: 0 };
  const top = Math.max(0, scrollTop);
  const first = Math.min(lines - 1, Math.floor(top / lineHeight));
  const inView = Math.ceil(Math.max(viewportHeight, lineHeight) / lineHeight) + 1;
  const start = Math.max(0, first - overscan);
  const end = Math.min(lines, first + inView + overscan);
  return { start, end, before: start * lineHeight, after: (lines - end) * lineHeight };
}
