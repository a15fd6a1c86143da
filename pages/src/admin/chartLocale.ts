// uPlot makes a number format in navigator.language as it loads. WebKitGTK gives there the
// process's POSIX locale, "C" when LANG is unset or C, which Intl refuses with a RangeError,
// so the chart would not load; such a page's language reads as Indian English instead.
// Imported before uPlot, so this runs first.

function isLanguageTag(tag: string): boolean {
  try {
    new Intl.NumberFormat(tag);
    return true;
  } catch {
    return false;
  }
}

if (typeof navigator !== "undefined" && !isLanguageTag(navigator.language)) {
  Object.defineProperty(navigator, "language", { configurable: true, get: () => "en-IN" });
}
