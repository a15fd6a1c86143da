#include "documents/glyph_runs.hpp"

#include <algorithm>
#include <vector>

namespace duzov {

// Whether a run's letters map one to one onto its glyphs in order, as Latin text, digits and
// the ₹ sign do; in the Indian scripts vowel signs sit before, below or around their consonant.
bool plainRun(const PangoGlyphItem* run) {
  const PangoScript script = static_cast<PangoScript>(run->item->analysis.script);
  return script == PANGO_SCRIPT_COMMON || script == PANGO_SCRIPT_LATIN ||
         script == PANGO_SCRIPT_INHERITED;
}

namespace {

// A run of an Indian script drawn as one cluster, so the PDF carries its text as the run's
// ActualText: a text extractor (pdftotext, a reader's copy and search) then gives back the
// letters as typed, not a vowel sign cut off from its consonant because the font draws it
// below or before it.
void showAsOneCluster(cairo_t* cairo, const char* text, const PangoGlyphItem* run, double x,
                      double baseline) {
  const PangoGlyphString* shaped = run->glyphs;
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(static_cast<std::size_t>(shaped->num_glyphs));
  for (int i = 0; i < shaped->num_glyphs; ++i) {
    const PangoGlyphInfo& glyph = shaped->glyphs[i];
    if (glyph.glyph != PANGO_GLYPH_EMPTY && (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0) {
      glyphs.push_back({glyph.glyph, x + static_cast<double>(glyph.geometry.x_offset) / PANGO_SCALE,
                        baseline + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE});
    }
    x += static_cast<double>(glyph.geometry.width) / PANGO_SCALE;
  }
  if (glyphs.empty()) return;
  const cairo_text_cluster_t cluster{run->item->length, static_cast<int>(glyphs.size())};
  cairo_set_scaled_font(
      cairo, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)));
  cairo_show_text_glyphs(cairo, text + run->item->offset, run->item->length, glyphs.data(),
                         static_cast<int>(glyphs.size()), &cluster, 1,
                         static_cast<cairo_text_cluster_flags_t>(0));
}

}  // namespace

// Whether Pango sets the text as one run of the families' first face: printable ASCII, as the
// tables' numbers, dates, serials and payment methods are.
bool plainAscii(std::string_view text) {
  // HarfBuzz calls an empty text a shaping failure; the layout sets it without a word.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Glyphs shaped straight from plain text, drawn as the layout's one run would be.
void showPlain(cairo_t* cairo, const std::string& text, const PangoAnalysis& analysis,
               PangoGlyphString* glyphs, double x, double baseline) {
  PangoItem item{};
  item.length = static_cast<int>(text.size());
  item.num_chars = static_cast<int>(text.size());
  item.analysis = analysis;
  PangoGlyphItem run{};
  run.item = &item;
  run.glyphs = glyphs;
  cairo_move_to(cairo, x, baseline);
  pango_cairo_show_glyph_item(cairo, text.c_str(), &run);
}

// The layout's one line with its left end at x and its baseline at `baseline` (points).
void showLine(cairo_t* cairo, PangoLayout* layout, double x, double baseline) {
  const char* text = pango_layout_get_text(layout);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr) return;
  for (const GSList* node = line->runs; node != nullptr; node = node->next) {
    auto* run = static_cast<PangoGlyphItem*>(node->data);
    if (plainRun(run)) {
      cairo_move_to(cairo, x, baseline);
      pango_cairo_show_glyph_item(cairo, text, run);
    } else {
      showAsOneCluster(cairo, text, run, x, baseline);
    }
    x += static_cast<double>(pango_glyph_string_get_width(run->glyphs)) / PANGO_SCALE;
  }
}

}  // namespace duzov
