// The UTF-8 check and the text helpers that turn bytes from the disk and the system into text
// for the pages. The JSON library's own UTF-8 check is the independent judge of validity.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8_text.hpp"
#include "fuzz_support.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

// Whether the JSON library reads the bytes as the content of a JSON text. The ASCII bytes that
// JSON escapes are replaced first: single bytes, so validity stays the same.
bool jsonReadsAsText(std::string_view bytes) {
  std::string quoted = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    quoted += byte < 0x20 || c == '"' || c == '\\' ? 'x' : c;
  }
  quoted += '"';
  return json::accept(quoted);
}

bool isInside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool valid = isValidUtf8(input);
  require(valid == jsonReadsAsText(input), "UTF-8 validity agrees with the JSON library", input);

  const std::string lossy = toUtf8Lossy(input);
  require(isValidUtf8(lossy), "the lossy text is UTF-8", input);
  require(!valid || lossy == input, "valid text passes the lossy conversion unchanged", input);
  require(toUtf8Lossy(lossy) == lossy, "the lossy conversion is stable", input);
  require(pathToText(pathFromText(input)) == lossy, "a path shows as the lossy text", input);

  const std::string_view trimmed = trimWhitespace(input);
  require(trimmed.empty() || isInside(trimmed, input), "the trimmed text is part of the text",
          input);
  require(trimWhitespace(trimmed) == trimmed, "trimming twice changes nothing", input);

  const std::vector<std::string_view> pieces = splitWhitespace(input);
  const char* after = input.data();
  for (const std::string_view piece : pieces) {
    require(!piece.empty() && isInside(piece, input) && piece.data() >= after,
            "the pieces are non-empty parts of the text, in order", input);
    require(splitWhitespace(piece).size() == 1 && trimWhitespace(piece) == piece,
            "a piece holds no white space", piece);
    after = piece.data() + piece.size();
  }
  if (pieces.empty()) {
    require(trimmed.empty(), "a text without pieces trims to nothing", input);
  } else {
    require(trimmed.data() == pieces.front().data() &&
                trimmed.data() + trimmed.size() == pieces.back().data() + pieces.back().size(),
            "the trimmed text runs from the first piece to the end of the last", input);
  }

  const std::string lowered = toLowerAscii(input);
  require(lowered.size() == input.size(), "lowering keeps the length", input);
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    const char expected = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    require(lowered[i] == expected, "only ASCII capitals are lowered", input);
  }
  return 0;
}
