/*
 * Validates and repairs UTF-8, converts between paths and text, and trims or splits text at white
 * space. validSequenceLength reads the byte structure for isValidUtf8, toUtf8Lossy and codePoints.
 * codePoints adds each code point's white-space flag for trimWhitespace and splitWhitespace.
 * pathToText turns a path's native characters into UTF-8, and pathFromText turns text back into a
 * path.
 */
#include "base/utf8_text.hpp"

#include <cstdint>
#include <optional>

namespace duzov {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at `pos`, or 0 together with the length of the
// maximal invalid prefix in `invalidLength` (always at least 1).
std::size_t validSequenceLength(std::string_view bytes, std::size_t pos,
                                std::size_t& invalidLength) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byteAt(pos);
  invalidLength = 1;
  if (lead < 0x80) return 1;
  std::size_t need = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    // The narrowed second-byte ranges reject overlong three-byte forms after E0 and surrogates
    // after ED; after F0 and F4 they reject overlong four-byte forms and code points past
    // U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A lead of 0x80 to 0xC1 or 0xF5 to 0xFF starts no sequence, so it is one invalid byte.
    return 0;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    // invalidLength counts the lead and the good continuations: "E2 82" at the text's end gives 2,
    // one replacement for both, while "E2 41" gives 1, so "A" is read next.
    if (pos + i >= bytes.size()) {
      invalidLength = i;
      return 0;
    }
    const unsigned char next = byteAt(pos + i);
    const unsigned char lo = i == 1 ? low : 0x80;
    const unsigned char hi = i == 1 ? high : 0xBF;
    if (next < lo || next > hi) {
      invalidLength = i;
      return 0;
    }
  }
  return need + 1;
}

// The code point of the valid sequence at `pos` of `length` bytes.
char32_t decodeAt(std::string_view bytes, std::size_t pos, std::size_t length) {
  const auto byteAt = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
  };
  if (length == 1) return byteAt(pos);
  // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t cp = byteAt(pos) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (byteAt(pos + i) & 0x3F);
  return cp;
}

bool isWhiteSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

struct CodePoint {
  std::size_t pos;
  std::size_t length;
  bool whiteSpace;
};

// Walks the text code point by code point; invalid bytes count as non-space.
std::vector<CodePoint> codePoints(std::string_view text) {
  std::vector<CodePoint> points;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t invalid = 0;
    const std::size_t length = validSequenceLength(text, pos, invalid);
    if (length == 0) {
      // An invalid run becomes one non-space entry of its own length, so later positions stay
      // aligned with the bytes.
      points.push_back({pos, invalid, false});
      pos += invalid;
    } else {
      points.push_back({pos, length, isWhiteSpace(decodeAt(text, pos, length))});
      pos += length;
    }
  }
  return points;
}

// A path's own characters as text. Windows paths are UTF-16 and may hold lone surrogates;
// elsewhere they are bytes, normally UTF-8.
template <class Char>
std::string nativeToText(std::basic_string_view<Char> native) {
  if constexpr (sizeof(Char) == 1) {
    return toUtf8Lossy(std::string_view(native.data(), native.size()));
  } else {
    std::string text;
    const auto appendUtf8 = [&text](char32_t cp) {
      if (cp < 0x80) {
        text += static_cast<char>(cp);
      } else if (cp < 0x800) {
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        text += static_cast<char>(0xE0 | (cp >> 12));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        text += static_cast<char>(0xF0 | (cp >> 18));
        text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
      }
    };
    for (std::size_t i = 0; i < native.size(); ++i) {
      const char32_t unit = native[i];
      // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600.
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < native.size() && native[i + 1] >= 0xDC00 &&
          native[i + 1] <= 0xDFFF) {
        appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (native[i + 1] - 0xDC00));
        ++i;
      } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        text += kReplacement;
      } else {
        appendUtf8(unit);
      }
    }
    return text;
  }
}

// Text from the pages as a path's own characters: bytes kept as they are where paths are bytes,
// decoded from UTF-8 where they are UTF-16.
template <class Char>
std::filesystem::path textToPath(std::string_view text) {
  if constexpr (sizeof(Char) == 1) {
    return std::filesystem::path(std::string(text));
  } else {
    // Built from u8string, the path converts the UTF-8 into its native UTF-16.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t invalid = 0;
    const std::size_t length = validSequenceLength(bytes, pos, invalid);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string toUtf8Lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t invalid = 0;
    const std::size_t length = validSequenceLength(bytes, pos, invalid);
    if (length == 0) {
      // Each maximal invalid prefix becomes one three-byte U+FFFD, so the output can outgrow the
      // reserve.
      text += kReplacement;
      pos += invalid;
    } else {
      text.append(bytes.substr(pos, length));
      pos += length;
    }
  }
  return text;
}

std::string pathToText(const std::filesystem::path& path) {
  using Char = std::filesystem::path::value_type;
  return nativeToText(std::basic_string_view<Char>(path.native()));
}

std::filesystem::path pathFromText(std::string_view text) {
  return textToPath<std::filesystem::path::value_type>(text);
}

std::string_view trimWhitespace(std::string_view text) {
  const std::vector<CodePoint> points = codePoints(text);
  std::size_t first = 0;
  while (first < points.size() && points[first].whiteSpace) ++first;
  std::size_t last = points.size();
  while (last > first && points[last - 1].whiteSpace) --last;
  // An empty or all-white-space text gives an empty view at its start; otherwise the view spans
  // from the first to the last non-space code point of the original text.
  if (first == last) return text.substr(0, 0);
  const std::size_t begin = points[first].pos;
  const std::size_t end = points[last - 1].pos + points[last - 1].length;
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> splitWhitespace(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::optional<std::size_t> start;
  for (const CodePoint& point : codePoints(text)) {
    if (point.whiteSpace) {
      // A piece ends at each white-space code point; invalid bytes count as non-space and stay
      // inside pieces, and no empty piece is produced.
      if (start) pieces.push_back(text.substr(*start, point.pos - *start));
      start.reset();
    } else if (!start) {
      start = point.pos;
    }
  }
  if (start) pieces.push_back(text.substr(*start));
  return pieces;
}

std::string toLowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    // Only A to Z change; every byte of a multibyte sequence is at least 0x80, so those bytes stay
    // as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace duzov
