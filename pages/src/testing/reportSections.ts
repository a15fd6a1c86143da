// Picks the sections of a PDF's text for the report tests.

/** The squeezed lines from a heading up to (not including) the first of the next headings. */
export function section(lines: string[], heading: string, ...next: string[]): string[] {
  const start = lines.indexOf(heading);
  if (start < 0) throw new Error(`no "${heading}" in:\n${lines.join("\n")}`);
  const rest = lines.slice(start + 1);
  const end = rest.findIndex((line) => next.includes(line));
  return end < 0 ? rest : rest.slice(0, end);
}
