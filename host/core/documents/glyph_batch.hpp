#pragma once

// Plain glyphs gathered across a page's table rows and drawn by one Cairo call. Each call to the
// PDF surface is recorded, then replayed twice when its page ends (once to see what it covers,
// once to write it), so a call per cell cost more than the glyphs it drew.

#include <pango/pangocairo.h>

#include <string>
#include <string_view>
#include <vector>

namespace duzov {

class GlyphBatch {
 public:
  // Adds a text shaped in one face with one glyph per letter, in order (as Pango shapes printable
  // ASCII without ligatures), its left end at x and its baseline at `baseline` (points). False,
  // adding nothing, when its glyphs do not map one to one onto its letters: draw it alone.
  bool add(std::string_view text, const PangoGlyphString* glyphs, double x, double baseline);

  // Draws what was gathered in `font` and the current source, and empties the batch.
  void flush(cairo_t* cairo, cairo_scaled_font_t* font);

  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
};

}  // namespace duzov
