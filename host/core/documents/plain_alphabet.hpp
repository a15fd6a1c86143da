#pragma once

// Printable ASCII shaped from glyphs learnt once per face. A year's tables hold 200,000 texts
// seen once each (serials, dates and times); shaping each through HarfBuzz took a fifth of the
// document's time. The letters that never kern or join with a neighbour in this face (the
// digits and most punctuation, as the face showed when asked) take their glyph from a table;
// runs of the other letters are shaped as before, and kept while they repeat ("ZUVO", "CASH").

#include <pango/pangocairo.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace duzov {

class PlainAlphabet {
 public:
  // Learns the face of `analysis` (the run Pango set plain ASCII in). It shapes every ordered
  // pair of letters that holds a digit or a punctuation mark, a few thousand short texts.
  explicit PlainAlphabet(const PangoAnalysis& analysis);
  ~PlainAlphabet();
  PlainAlphabet(const PlainAlphabet&) = delete;
  PlainAlphabet& operator=(const PlainAlphabet&) = delete;

  // `text` (printable ASCII, not empty) shaped into `glyphs` as pango_shape would shape it in
  // the face: the same glyphs and advances, one log cluster per letter.
  void shape(std::string_view text, PangoGlyphString* glyphs);

  // Whether `letter` takes its glyph from the table.
  bool fromTable(char letter) const { return alone_[index(letter)]; }

 private:
  static constexpr int kFirst = 0x20;
  static constexpr int kCount = 0x7f - kFirst;
  static std::size_t index(char letter) {
    return static_cast<std::size_t>(static_cast<unsigned char>(letter) - kFirst);
  }
  // A run of letters shaped by Pango, then copied from here while it repeats.
  const std::vector<PangoGlyphInfo>& run(std::string_view letters);

  PangoAnalysis analysis_;  // holds a reference to its font
  std::array<PangoGlyphInfo, kCount> glyph_{};
  std::array<bool, kCount> alone_{};
  std::unordered_map<std::string, std::vector<PangoGlyphInfo>> runs_;
  std::vector<PangoGlyphInfo> scratch_;
};

}  // namespace duzov
