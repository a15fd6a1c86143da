// Plain ASCII shaped from a face's learnt alphabet gives the glyphs, advances and clusters that
// HarfBuzz gives for the whole text, kerned pairs and ligatures among them.

#include "documents/plain_alphabet.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "documents/document_fonts.hpp"

namespace duzov::testing {
namespace {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* object) const { Free(object); }
};
void unrefObject(void* object) { g_object_unref(object); }

using Layout = std::unique_ptr<PangoLayout, Freer<void, unrefObject>>;
using Glyphs = std::unique_ptr<PangoGlyphString, Freer<PangoGlyphString, pango_glyph_string_free>>;

// The face a document's layout sets plain ASCII in, at `size` points and `bold`.
struct PlainFace {
  std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>> surface{
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10)};
  std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>> cairo{cairo_create(surface.get())};
  Layout layout{pango_cairo_create_layout(cairo.get())};
  PangoAnalysis analysis{};

  PlainFace(bool bold, double size) {
    PangoFontDescription* font = pango_font_description_from_string("");
    pango_font_description_set_family(font, documentFontFamilies().c_str());
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), "Ab1", -1);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    analysis = static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis;
    analysis.extra_attrs = nullptr;
  }
};

TEST(PlainAlphabet, ShapesAsHarfBuzzShapesTheWholeText) {
  ASSERT_TRUE(checkDocumentFonts()) << checkDocumentFonts().error();
  const char* const texts[] = {
      "20260314-ZUVO-001",
      "14/03/2026  10:05",
      "1,20,00,000.00",
      "CASH",
      "UPI",
      "AVATAR Ty.",
      "To-Va, L'Y \"W\"",
      "(T) 7/7 11:11",
      "office affine",
      "x",
      " leading and trailing ",
      "#%&*=_+",
  };
  for (const auto& [bold, size] : {std::pair{false, 8.0}, std::pair{true, 9.0}}) {
    PlainFace face(bold, size);
    PlainAlphabet alphabet(face.analysis);
    // The digits and the marks of numbers take the table's glyphs, or nothing here is tested.
    for (const char letter : std::string_view("0123456789/:")) {
      EXPECT_TRUE(alphabet.fromTable(letter)) << letter;
    }
    for (const std::string text : texts) {
      SCOPED_TRACE(text);
      Glyphs expected{pango_glyph_string_new()};
      const int length = static_cast<int>(text.size());
      pango_shape_with_flags(text.data(), length, text.data(), length, &face.analysis,
                             expected.get(), PANGO_SHAPE_NONE);
      // Twice: a run of letters the second time comes from what the first kept.
      for (int pass = 0; pass < 2; ++pass) {
        Glyphs got{pango_glyph_string_new()};
        alphabet.shape(text, got.get());
        ASSERT_EQ(got->num_glyphs, expected->num_glyphs);
        for (int i = 0; i < got->num_glyphs; ++i) {
          EXPECT_EQ(got->glyphs[i].glyph, expected->glyphs[i].glyph) << "glyph " << i;
          EXPECT_EQ(got->glyphs[i].geometry.width, expected->glyphs[i].geometry.width) << i;
          EXPECT_EQ(got->glyphs[i].geometry.x_offset, expected->glyphs[i].geometry.x_offset);
          EXPECT_EQ(got->glyphs[i].geometry.y_offset, expected->glyphs[i].geometry.y_offset);
          EXPECT_EQ(got->log_clusters[i], expected->log_clusters[i]) << "cluster " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace duzov::testing
