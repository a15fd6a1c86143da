#pragma once

// Pango's shaped text drawn on a document's Cairo surface so that a text extractor gives the
// letters back as typed, and plain ASCII shaped and drawn without a layout.

#include <pango/pangocairo.h>

#include <string>
#include <string_view>

namespace duzov {

// Whether a run's letters map one to one onto its glyphs in order (Latin, digits, the ₹ sign).
bool plainRun(const PangoGlyphItem* run);

// Whether Pango sets the text as one run of the families' first face: printable ASCII.
bool plainAscii(std::string_view text);

// Glyphs shaped straight from plain text, drawn as a layout's one run would be, the left end at
// x and the baseline at `baseline` (points).
void showPlain(cairo_t* cairo, const std::string& text, const PangoAnalysis& analysis,
               PangoGlyphString* glyphs, double x, double baseline);

// The layout's one line with its left end at x and its baseline at `baseline` (points).
void showLine(cairo_t* cairo, PangoLayout* layout, double x, double baseline);

}  // namespace duzov
