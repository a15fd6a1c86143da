// Text into a printed page's HTML: names and notes are typed by people, so they go in as text.

const escapes: Record<string, string> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&#39;",
};

/** Text as HTML that shows it, markup and all, as text. */
export function htmlText(text: string): string {
  return text.replace(/[&<>"']/g, (c) => escapes[c]!);
}
