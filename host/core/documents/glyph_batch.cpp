#include "documents/glyph_batch.hpp"

namespace duzov {

bool GlyphBatch::add(std::string_view text, const PangoGlyphString* glyphs, double x,
                     double baseline) {
  if (glyphs->num_glyphs != static_cast<int>(text.size())) return false;
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    if (glyphs->log_clusters[i] != i) return false;
  }
  text_.append(text);
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& glyph = glyphs->glyphs[i];
    // A glyph the face lacks (or an empty one) draws nothing; its letter still has a place in the
    // text, so a text extractor gives it back.
    const bool drawn =
        glyph.glyph != PANGO_GLYPH_EMPTY && (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
    if (drawn) {
      glyphs_.push_back({glyph.glyph,
                         x + static_cast<double>(glyph.geometry.x_offset) / PANGO_SCALE,
                         baseline + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE});
    }
    clusters_.push_back({1, drawn ? 1 : 0});
    x += static_cast<double>(glyph.geometry.width) / PANGO_SCALE;
  }
  return true;
}

void GlyphBatch::flush(cairo_t* cairo, cairo_scaled_font_t* font) {
  if (text_.empty()) return;
  cairo_set_scaled_font(cairo, font);
  cairo_show_text_glyphs(cairo, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                         static_cast<int>(glyphs_.size()), clusters_.data(),
                         static_cast<int>(clusters_.size()),
                         static_cast<cairo_text_cluster_flags_t>(0));
  text_.clear();
  glyphs_.clear();
  clusters_.clear();
}

}  // namespace duzov
