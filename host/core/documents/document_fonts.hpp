#pragma once

// The fonts the host's documents are set in: Noto Sans for Latin text and the ₹ sign, and
// Noto's family of each Indian script for names and notes typed in it. Debian's fonts-noto-core
// holds them all; fontconfig finds them.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace duzov {

// One script a document must be able to set, with a letter of it to look for.
struct DocumentScript {
  std::string_view name;
  std::string_view family;
  char32_t sample;
};

// The scripts in the order the document's font list names their families.
const std::vector<DocumentScript>& documentScripts();

// The families a document's text is set in, as Pango reads a list: "Noto Sans,Noto Sans
// Devanagari,…". Pango takes each character from the first family that has it.
const std::string& documentFontFamilies();

// Done when fontconfig finds every family with its sample letter; otherwise an error naming
// the scripts it cannot set and the Debian package to install.
Status checkDocumentFonts();

}  // namespace duzov
