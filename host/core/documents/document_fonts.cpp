/*
 * Holds the fixed list of scripts a document must set, each with a Noto family and one sample
 * letter, and derives two things from it. One is the comma-joined family list handed to Pango, in
 * the list's order. The other is a check that asks fontconfig, family by family, for a font of
 * that family covering its sample letter.
 */
#include "documents/document_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace duzov {

namespace {

// Whether fontconfig knows a font of `family` that holds `letter`.
bool familyHas(std::string_view family, char32_t letter) {
  // Each fontconfig object is owned by a unique_ptr with its destroy function, so every return
  // path frees it; a failed creation counts the family as missing.
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                        &FcPatternDestroy);
  const std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> letters(FcCharSetCreate(),
                                                                        &FcCharSetDestroy);
  if (!pattern || !letters) return false;
  const std::string name(family);
  // The pattern asks for the family and a charset holding the letter together, so only fonts of
  // that family covering the letter match; a family installed without that script counts as
  // missing.
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcCharSetAddChar(letters.get(), letter);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, letters.get());
  const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> fields(
      FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
  // A null config uses fontconfig's current configuration; only the family field is asked back,
  // since only the number of matches is used.
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> found(
      FcFontList(nullptr, pattern.get(), fields.get()), &FcFontSetDestroy);
  return found && found->nfont > 0;
}

}  // namespace

const std::vector<DocumentScript>& documentScripts() {
  static const std::vector<DocumentScript> scripts = {
      {"Latin and the ₹ sign", "Noto Sans", U'\u20B9'},
      {"Devanagari", "Noto Sans Devanagari", U'\u0915'},
      {"Bengali", "Noto Sans Bengali", U'\u0995'},
      {"Gurmukhi", "Noto Sans Gurmukhi", U'\u0A15'},
      {"Gujarati", "Noto Sans Gujarati", U'\u0A95'},
      // Noto's Odia family still carries the script's older English name.
      {"Odia", "Noto Sans Oriya", U'\u0B15'},
      {"Tamil", "Noto Sans Tamil", U'\u0B95'},
      {"Telugu", "Noto Sans Telugu", U'\u0C15'},
      {"Kannada", "Noto Sans Kannada", U'\u0C95'},
      {"Malayalam", "Noto Sans Malayalam", U'\u0D15'},
  };
  return scripts;
}

const std::string& documentFontFamilies() {
  // Built once, on the first call: e.g. "Noto Sans,Noto Sans Devanagari,Noto Sans Bengali,…", with
  // no space after each comma.
  static const std::string families = [] {
    std::string list;
    for (const DocumentScript& script : documentScripts()) {
      if (!list.empty()) list += ',';
      list += script.family;
    }
    return list;
  }();
  return families;
}

Status checkDocumentFonts() {
  std::string missing;
  for (const DocumentScript& script : documentScripts()) {
    // Every script is checked before returning, so one error names all missing ones, e.g. "Tamil
    // (Noto Sans Tamil), Kannada (Noto Sans Kannada)".
    if (familyHas(script.family, script.sample)) continue;
    if (!missing.empty()) missing += ", ";
    missing += std::string(script.name) + " (" + std::string(script.family) + ")";
  }
  if (missing.empty()) return Done{};
  return Error{"The report fonts for " + missing +
               " are not installed, so a document would show those letters as empty boxes. "
               "Install Debian's fonts-noto-core (apt-get install fonts-noto-core) and try "
               "again."};
}

}  // namespace duzov
