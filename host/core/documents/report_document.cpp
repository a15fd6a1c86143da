#include "documents/report_document.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/utf8_text.hpp"
#include "documents/document_fonts.hpp"
#include "documents/glyph_batch.hpp"
#include "documents/glyph_runs.hpp"
#include "documents/plain_alphabet.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// A4 in mm, and the places the pages' reports use.
constexpr double kPageWidth = 210;
constexpr double kPageHeight = 297;
constexpr double kLeft = 14;
constexpr double kRight = 196;
constexpr double kCentre = 105;
constexpr double kRowHeight = 7;
constexpr double kTop = 20;
constexpr double kLastRowTop = 270;
constexpr int kBarGrey = 235;
constexpr int kRuleGrey = 220;
constexpr int kBodyGrey = 70;
constexpr double kMiddleToBaseline = 0.35;
constexpr std::size_t kShapedLinesKept = 512;
// Plain texts shaped in a face before its alphabet is learnt: a month's table repays the few
// thousandths of a second that takes, a title or a chart's labels do not.
constexpr int kShapesBeforeAlphabet = 256;

// PDF points per mm: Cairo's PDF surface measures in points.
constexpr double kPointsPerMm = 72 / 25.4;

double toPoints(double mm) { return mm * kPointsPerMm; }

// Text Pango can set on one line: valid UTF-8, and line breaks and other control characters as
// spaces (a note typed with a line break stays in its cell).
std::string oneLine(std::string_view text) {
  std::string line = isValidUtf8(text) ? std::string(text) : toUtf8Lossy(text);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return line;
}

}  // namespace

// Outside the anonymous namespace: Drawing's members are of these types.
namespace drawing_parts {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* object) const { Free(object); }
};

inline void unrefObject(void* object) { g_object_unref(object); }

}  // namespace drawing_parts

using drawing_parts::Freer;
using drawing_parts::unrefObject;

struct ReportDocument::Drawing {
  std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>> surface;
  std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>> cairo;
  std::unique_ptr<PangoLayout, Freer<void, unrefObject>> layout;
  std::unique_ptr<PangoFontDescription, Freer<PangoFontDescription, pango_font_description_free>>
      font;
  bool bold = false;
  double size = 0;
  // The grey the text is drawn in, or -1 once something else set Cairo's source.
  int grey = -1;
  // Plain glyphs not yet drawn, in the plain face, in `grey`.
  GlyphBatch batch;
  // Lines shaped once and drawn again: a year's tables repeat a few texts (CASH, UPI, the
  // counts, the prices) a hundred thousand times. A text is kept from its second sight, so the
  // serials, each seen once, cost only a place in `seenOnce`; both are emptied when full and
  // whenever the font changes.
  struct ShapedLine {
    std::unique_ptr<PangoLayout, Freer<void, unrefObject>> layout;
    // Printable ASCII shaped straight in the plain face (no layout then).
    std::unique_ptr<PangoGlyphString, Freer<PangoGlyphString, pango_glyph_string_free>> glyphs;
    double width = 0;
  };
  // The plain face of the current font and how Pango set ASCII in it, learnt from the first
  // ASCII text a layout set as one run: later ASCII texts are shaped in it straight away,
  // without a layout's itemizing, font fallback and line breaking, which took most of a year's
  // time. Its font is held here; emptied whenever the font changes.
  PangoAnalysis plain{};
  bool plainKnown = false;
  std::unique_ptr<PangoGlyphString, Freer<PangoGlyphString, pango_glyph_string_free>> scratch{
      pango_glyph_string_new()};
  // The plain faces' alphabets by weight and size, kept over font changes (a table's rows
  // come back to their font after each page's head); the current one once learnt.
  std::map<std::pair<bool, double>, std::unique_ptr<PlainAlphabet>> alphabets;
  PlainAlphabet* alphabet = nullptr;
  int plainShapes = 0;
  std::unordered_map<std::string, ShapedLine> shaped;
  std::unordered_set<std::string> seenOnce;
  // The rules under the rows drawn since the last bar or page, stroked as one path: a stroke per
  // row made a year's file an eighth larger and slower to write.
  std::vector<double> rules;

  // The text shaped on one line at the current font: a layout, or glyphs in the plain face.
  struct Shaped {
    PangoLayout* layout = nullptr;
    PangoGlyphString* glyphs = nullptr;
    const std::string* text = nullptr;
    double width = 0;
  };
  Shaped shapedLine(std::string_view text);
  // Draws the gathered glyphs: before anything else is drawn or the source or font changes.
  void flushGlyphs();
  // Flushes, then leaves Cairo's source to a fill or a stroke.
  void otherSource();
  void forgetPlain();
  // Learns the plain face from a layout that set ASCII text as one run.
  void learnPlain(PangoLayout* layout);

  ~Drawing() { forgetPlain(); }
  Drawing() = default;
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  std::string line;
};

void ReportDocument::Drawing::flushGlyphs() {
  if (batch.empty()) return;
  batch.flush(cairo.get(), pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(plain.font)));
}

void ReportDocument::Drawing::otherSource() {
  flushGlyphs();
  grey = -1;
}

void ReportDocument::Drawing::forgetPlain() {
  if (plainKnown) g_object_unref(plain.font);
  plain = PangoAnalysis{};
  plainKnown = false;
  alphabet = nullptr;
  plainShapes = 0;
}

void ReportDocument::Drawing::learnPlain(PangoLayout* shaped) {
  PangoLayoutLine* first = pango_layout_get_line_readonly(shaped, 0);
  if (first == nullptr || first->runs == nullptr || first->runs->next != nullptr) return;
  const auto* run = static_cast<const PangoGlyphItem*>(first->runs->data);
  if (run->item->analysis.font == nullptr || !plainRun(run)) return;
  plain = run->item->analysis;
  plain.extra_attrs = nullptr;
  g_object_ref(plain.font);
  plainKnown = true;
  if (auto learnt = alphabets.find({bold, size}); learnt != alphabets.end()) {
    alphabet = learnt->second.get();
  }
}

Result<std::unique_ptr<ReportDocument>> ReportDocument::create(const fs::path& file,
                                                               std::string_view title) {
  if (Status fonts = checkDocumentFonts(); !fonts) return Error{fonts.error()};
  auto drawing = std::make_unique<Drawing>();
  drawing->surface.reset(
      cairo_pdf_surface_create(file.c_str(), toPoints(kPageWidth), toPoints(kPageHeight)));
  if (cairo_surface_status(drawing->surface.get()) != CAIRO_STATUS_SUCCESS) {
    return Error{"Could not create the report " + pathToText(file) + " (" +
                 cairo_status_to_string(cairo_surface_status(drawing->surface.get())) +
                 "). Check that its folder exists and can be written to, and save again."};
  }
  const std::string titleText = oneLine(title);
  cairo_pdf_surface_set_metadata(drawing->surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 titleText.c_str());
  cairo_pdf_surface_set_metadata(drawing->surface.get(), CAIRO_PDF_METADATA_CREATOR, "ZUVO Duzov");
  drawing->cairo.reset(cairo_create(drawing->surface.get()));

  // Outlines as the font draws them, at the places it gives: hinting and rounding to a screen's
  // pixels would only move letters on paper.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  PangoContext* context = pango_cairo_create_context(drawing->cairo.get());
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  drawing->layout.reset(pango_layout_new(context));
  g_object_unref(context);
  pango_layout_set_single_paragraph_mode(drawing->layout.get(), TRUE);

  drawing->font.reset(pango_font_description_new());
  pango_font_description_set_family(drawing->font.get(), documentFontFamilies().c_str());
  return std::unique_ptr<ReportDocument>(new ReportDocument(file, std::move(drawing)));
}

ReportDocument::ReportDocument(fs::path file, std::unique_ptr<Drawing> drawing)
    : file_(std::move(file)), drawing_(std::move(drawing)), y_(kTop) {
  font(false, 10, 0);
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::newPage() {
  drawing_->otherSource();
  strokeRules();
  cairo_show_page(drawing_->cairo.get());
  pages_ += 1;
  y_ = kTop;
}

void ReportDocument::font(bool bold, double size, int grey) {
  Drawing& d = *drawing_;
  if (d.grey == grey && d.bold == bold && d.size == size) return;
  d.flushGlyphs();
  if (d.grey != grey) {
    const double level = grey / 255.0;
    cairo_set_source_rgb(d.cairo.get(), level, level, level);
    d.grey = grey;
  }
  if (d.bold == bold && d.size == size) return;
  d.bold = bold;
  d.size = size;
  pango_font_description_set_weight(d.font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(d.font.get(), size * PANGO_SCALE);
  pango_layout_set_font_description(d.layout.get(), d.font.get());
  d.shaped.clear();
  d.seenOnce.clear();
  d.forgetPlain();
}

ReportDocument::Drawing::Shaped ReportDocument::Drawing::shapedLine(std::string_view text) {
  line = oneLine(text);
  if (auto kept = shaped.find(line); kept != shaped.end()) {
    return {kept->second.layout.get(), kept->second.glyphs.get(), &kept->first, kept->second.width};
  }
  const bool again = seenOnce.erase(line) > 0;
  if (!again && seenOnce.size() >= kShapedLinesKept) seenOnce.clear();
  if (!again) seenOnce.insert(line);
  if (again && shaped.size() >= kShapedLinesKept) shaped.clear();
  if (plainKnown && plainAscii(line)) {
    PangoGlyphString* glyphs = again ? pango_glyph_string_new() : scratch.get();
    if (alphabet == nullptr && ++plainShapes >= kShapesBeforeAlphabet) {
      auto& learnt = alphabets[{bold, size}];
      learnt = std::make_unique<PlainAlphabet>(plain);
      alphabet = learnt.get();
    }
    if (alphabet != nullptr) {
      alphabet->shape(line, glyphs);
    } else {
      const int length = static_cast<int>(line.size());
      pango_shape_with_flags(line.data(), length, line.data(), length, &plain, glyphs,
                             PANGO_SHAPE_NONE);
    }
    const double width = static_cast<double>(pango_glyph_string_get_width(glyphs)) / PANGO_SCALE;
    if (!again) return {nullptr, glyphs, &line, width};
    ShapedLine& kept = shaped[line];
    kept.glyphs.reset(glyphs);
    kept.width = width;
    return {nullptr, glyphs, &line, width};
  }
  PangoLayout* shapedLayout = layout.get();
  if (again) {
    shapedLayout = pango_layout_copy(layout.get());
    shaped[line].layout.reset(shapedLayout);
  }
  pango_layout_set_text(shapedLayout, line.data(), static_cast<int>(line.size()));
  PangoRectangle logical;
  pango_layout_get_extents(shapedLayout, nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  if (again) shaped[line].width = width;
  if (!plainKnown && plainAscii(line)) learnPlain(shapedLayout);
  return {shapedLayout, nullptr, &line, width};
}

void ReportDocument::text(std::string_view text, double x, double y, Align align, Anchor anchor) {
  const Drawing::Shaped shaped = drawing_->shapedLine(text);
  double left = toPoints(x);
  if (align == Align::centre) left -= shaped.width / 2;
  if (align == Align::right) left -= shaped.width;
  // "middle" puts the baseline where jsPDF puts it for the pages' reports: 0.35 of the font's
  // size below the middle. It is the same for every script, so a row's cells share a baseline
  // whatever font each was set in.
  const double baseline =
      anchor == Anchor::baseline ? toPoints(y) : toPoints(y) + kMiddleToBaseline * drawing_->size;
  Drawing& d = *drawing_;
  if (shaped.glyphs != nullptr && d.batch.add(*shaped.text, shaped.glyphs, left, baseline)) return;
  d.flushGlyphs();
  if (shaped.glyphs != nullptr) {
    showPlain(d.cairo.get(), *shaped.text, d.plain, shaped.glyphs, left, baseline);
  } else {
    showLine(d.cairo.get(), shaped.layout, left, baseline);
  }
}

void ReportDocument::titleBlock(const DocumentTitle& title) {
  y_ = kTop;
  font(true, 20, 30);
  text(title.title, kCentre, y_, Align::centre, Anchor::baseline);
  y_ += 9;
  font(false, 10, 110);
  text("Period: " + title.periodLabel, kCentre, y_, Align::centre, Anchor::baseline);
  y_ += 5;
  text(title.generatedLine, kCentre, y_, Align::centre, Anchor::baseline);
  y_ += 12;
}

void ReportDocument::sectionBreak(double threshold) {
  if (y_ > threshold) newPage();
}

void ReportDocument::heading(std::string_view text) {
  font(true, 13, 40);
  this->text(text, kLeft, y_, Align::left, Anchor::baseline);
  y_ += 7;
}

void ReportDocument::summaryLine(std::string_view label, std::string_view value) {
  font(false, 9.5, 60);
  text(label, 18, y_, Align::left, Anchor::baseline);
  text(value, kRight, y_, Align::right, Anchor::baseline);
  y_ += 6;
}

void ReportDocument::bar() {
  drawing_->otherSource();
  strokeRules();
  cairo_t* cr = drawing_->cairo.get();
  const double grey = kBarGrey / 255.0;
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, toPoints(kLeft), toPoints(y_), toPoints(kRight - kLeft),
                  toPoints(kRowHeight));
  cairo_fill(cr);
  font(true, 9, 50);
}

void ReportDocument::tableHead(std::span<const DocumentColumn> columns, double bodySize) {
  bar();
  for (const DocumentColumn& column : columns) {
    text(column.title, column.x, y_ + kRowHeight / 2, Align::centre, Anchor::middle);
  }
  y_ += kRowHeight;
  bodySize_ = bodySize;
}

void ReportDocument::tableRow(std::span<const DocumentColumn> columns,
                              std::span<const std::string> cells) {
  if (y_ > kLastRowTop) newPage();
  font(false, bodySize_, kBodyGrey);
  const std::size_t count = std::min(columns.size(), cells.size());
  for (std::size_t i = 0; i < count; ++i) {
    text(cells[i], columns[i].x, y_ + kRowHeight / 2, Align::centre, Anchor::middle);
  }
  y_ += kRowHeight;
  drawing_->rules.push_back(y_);
}

void ReportDocument::strokeRules() {
  std::vector<double>& rules = drawing_->rules;
  if (rules.empty()) return;
  drawing_->otherSource();
  cairo_t* cr = drawing_->cairo.get();
  const double rule = kRuleGrey / 255.0;
  cairo_set_source_rgb(cr, rule, rule, rule);
  // jsPDF's default line: 0.200025 mm.
  cairo_set_line_width(cr, toPoints(0.2));
  for (const double y : rules) {
    cairo_move_to(cr, toPoints(kLeft), toPoints(y));
    cairo_line_to(cr, toPoints(kRight), toPoints(y));
  }
  cairo_stroke(cr);
  rules.clear();
}

void ReportDocument::totalBar(std::string_view label, std::string_view value) {
  bar();
  const double middle = y_ + kRowHeight / 2;
  text(label, 18, middle, Align::left, Anchor::middle);
  text(value, kRight, middle, Align::right, Anchor::middle);
}

void ReportDocument::label(std::string_view text, double x, double y, TextStyle style, Align align,
                           Anchor anchor) {
  font(style.bold, style.size, style.grey);
  this->text(text, x, y, align, anchor);
}

double ReportDocument::textWidth(std::string_view text, TextStyle style) {
  font(style.bold, style.size, style.grey);
  return drawing_->shapedLine(text).width / kPointsPerMm;
}

void ReportDocument::fillBox(double x, double y, double width, double height, Rgb colour) {
  drawing_->otherSource();
  cairo_t* cr = drawing_->cairo.get();
  cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
  cairo_rectangle(cr, toPoints(x), toPoints(y), toPoints(width), toPoints(height));
  cairo_fill(cr);
}

void ReportDocument::line(double x1, double y1, double x2, double y2, int grey) {
  drawing_->otherSource();
  cairo_t* cr = drawing_->cairo.get();
  const double level = grey / 255.0;
  cairo_set_source_rgb(cr, level, level, level);
  cairo_set_line_width(cr, toPoints(0.2));
  cairo_move_to(cr, toPoints(x1), toPoints(y1));
  cairo_line_to(cr, toPoints(x2), toPoints(y2));
  cairo_stroke(cr);
}

Status ReportDocument::finish() {
  cairo_surface_t* surface = drawing_->surface.get();
  drawing_->otherSource();
  strokeRules();
  drawing_->cairo.reset();
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    return Error{"Could not write the report " + pathToText(file_) + " (" +
                 cairo_status_to_string(status) +
                 "). Check that the disk has room and the folder can be written to, and save "
                 "again."};
  }
  return Done{};
}

}  // namespace duzov
