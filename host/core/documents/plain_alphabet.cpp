#include "documents/plain_alphabet.hpp"

#include <algorithm>
#include <memory>

namespace duzov {

namespace {

// Runs kept: a table's texts repeat a few words; a run seen among thousands of others is not
// worth keeping.
constexpr std::size_t kRunsKept = 256;

// The letters tried for the table: digits and the marks numbers, dates and serials are written
// with. Letters of words kern (AV, To) and are shaped in runs.
constexpr std::string_view kCandidates = "0123456789 -/:.,+()#%&*'\"=_";

using GlyphString = std::unique_ptr<PangoGlyphString, decltype(&pango_glyph_string_free)>;

GlyphString shaped(const std::string& text, const PangoAnalysis& analysis) {
  GlyphString glyphs(pango_glyph_string_new(), &pango_glyph_string_free);
  const int length = static_cast<int>(text.size());
  pango_shape_with_flags(text.data(), length, text.data(), length, &analysis, glyphs.get(),
                         PANGO_SHAPE_NONE);
  return glyphs;
}

bool sameGlyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b) {
  return a.glyph == b.glyph && a.geometry.width == b.geometry.width &&
         a.geometry.x_offset == b.geometry.x_offset && a.geometry.y_offset == b.geometry.y_offset;
}

}  // namespace

PlainAlphabet::PlainAlphabet(const PangoAnalysis& analysis) : analysis_(analysis) {
  g_object_ref(analysis_.font);
  std::array<bool, kCount> single{};
  for (int i = 0; i < kCount; ++i) {
    const char letter = static_cast<char>(kFirst + i);
    const GlyphString glyphs = shaped(std::string(1, letter), analysis_);
    if (glyphs->num_glyphs != 1) continue;
    glyph_[static_cast<std::size_t>(i)] = glyphs->glyphs[0];
    single[static_cast<std::size_t>(i)] = true;
  }
  for (const char candidate : kCandidates) alone_[index(candidate)] = single[index(candidate)];
  // A candidate stays in the table only if, beside every letter on either side, the face sets
  // both glyphs as they are alone: no kerning, no joining.
  for (const char candidate : kCandidates) {
    if (!alone_[index(candidate)]) continue;
    for (int i = 0; i < kCount && alone_[index(candidate)]; ++i) {
      const char other = static_cast<char>(kFirst + i);
      if (!single[static_cast<std::size_t>(i)]) {
        alone_[index(candidate)] = false;
        break;
      }
      for (const std::string& pair :
           {std::string{candidate, other}, std::string{other, candidate}}) {
        const GlyphString glyphs = shaped(pair, analysis_);
        if (glyphs->num_glyphs != 2 || !sameGlyph(glyphs->glyphs[0], glyph_[index(pair[0])]) ||
            !sameGlyph(glyphs->glyphs[1], glyph_[index(pair[1])])) {
          alone_[index(candidate)] = false;
          alone_[index(other)] = false;
        }
      }
    }
  }
}

PlainAlphabet::~PlainAlphabet() { g_object_unref(analysis_.font); }

const std::vector<PangoGlyphInfo>& PlainAlphabet::run(std::string_view letters) {
  const std::string key(letters);
  if (auto kept = runs_.find(key); kept != runs_.end()) return kept->second;
  const GlyphString glyphs = shaped(key, analysis_);
  std::vector<PangoGlyphInfo>& infos = runs_.size() < kRunsKept ? runs_[key] : scratch_;
  infos.assign(glyphs->glyphs, glyphs->glyphs + glyphs->num_glyphs);
  // One glyph per letter is what the callers draw as plain; anything else is marked so the
  // whole text is shaped at once instead.
  if (glyphs->num_glyphs != static_cast<int>(letters.size())) infos.clear();
  for (int i = 0; i < glyphs->num_glyphs && !infos.empty(); ++i) {
    if (glyphs->log_clusters[i] != i) infos.clear();
  }
  return infos;
}

void PlainAlphabet::shape(std::string_view text, PangoGlyphString* glyphs) {
  const int length = static_cast<int>(text.size());
  pango_glyph_string_set_size(glyphs, length);
  int filled = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (fromTable(text[at])) {
      glyphs->glyphs[filled] = glyph_[index(text[at])];
      glyphs->log_clusters[filled] = static_cast<int>(at);
      ++filled;
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !fromTable(text[end])) ++end;
    const std::vector<PangoGlyphInfo>& infos = run(text.substr(at, end - at));
    if (infos.empty()) {
      // Letters that join or reorder: the whole text as Pango shapes it.
      const GlyphString whole = shaped(std::string(text), analysis_);
      pango_glyph_string_set_size(glyphs, whole->num_glyphs);
      std::copy_n(whole->glyphs, whole->num_glyphs, glyphs->glyphs);
      std::copy_n(whole->log_clusters, whole->num_glyphs, glyphs->log_clusters);
      return;
    }
    for (const PangoGlyphInfo& info : infos) {
      glyphs->glyphs[filled] = info;
      glyphs->log_clusters[filled] = static_cast<int>(at);
      ++filled;
      ++at;
    }
  }
}

}  // namespace duzov
