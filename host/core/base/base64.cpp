/*
 * Decodes and encodes standard padded Base64 with one alphabet and a 256-entry reverse table built
 * from it at compile time. Decoding packs six bits per symbol into a 32-bit group, emits three
 * bytes per four symbols, then handles a padded final group on its own. Encoding runs the other
 * way, and each rejection names the offending symbol and its offset.
 */
#include "base/base64.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

namespace duzov {

namespace {

constexpr int kNotInAlphabet = -1;

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet maps to -1, including "=" and white space, so these fail
// wherever they are read as symbols.
constexpr std::array<int, 256> makeDecodeTable() {
  std::array<int, 256> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

std::string describeSymbol(unsigned char symbol) {
  char text[48];
  // Printable ASCII other than space is quoted as itself; everything else, space included, is
  // shown in hex.
  if (symbol >= 0x21 && symbol < 0x7F) {
    std::snprintf(text, sizeof text, "\"%c\"", symbol);
  } else {
    std::snprintf(text, sizeof text, "byte 0x%02X", symbol);
  }
  return text;
}

Error invalidSymbol(unsigned char symbol, std::size_t offset) {
  return Error{"Invalid Base64 symbol " + describeSymbol(symbol) + " at offset " +
               std::to_string(offset) + "."};
}

}  // namespace

Result<std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) {
    return Error{"Invalid Base64 length " + std::to_string(text.size()) +
                 ": the text must be padded with \"=\" to a multiple of four characters."};
  }
  std::size_t padding = 0;
  // Padding is judged from the last two characters only; an earlier "=", as in "a===", falls among
  // the symbols and fails as an invalid symbol.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t symbols = text.size() - padding;

  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < symbols; ++i) {
    const auto symbol = static_cast<unsigned char>(text[i]);
    const int value = kDecodeTable[symbol];
    if (value == kNotInAlphabet) return invalidSymbol(symbol, i);
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (i % 4 == 3) {
      bytes += static_cast<char>((group >> 16) & 0xFF);
      bytes += static_cast<char>((group >> 8) & 0xFF);
      bytes += static_cast<char>(group & 0xFF);
      group = 0;
    }
  }
  // Without padding every group was complete; an empty text also ends here, with no bytes.
  if (padding == 0) return bytes;

  // The last group holds two symbols (one byte) or three symbols (two bytes).
  const std::size_t lastSymbol = symbols - 1;
  const int lastValue = kDecodeTable[static_cast<unsigned char>(text[lastSymbol])];
  // Two symbols carry 12 bits for one byte, leaving 4 spare; three carry 18 bits for two bytes,
  // leaving 2. For "TQ==", T=19 and Q=16 give group 1232, 16 & 0x0F = 0, and the byte is 1232 >> 4
  // = 77, "M".
  const int spareBitsMask = padding == 2 ? 0x0F : 0x03;
  if ((lastValue & spareBitsMask) != 0) {
    return Error{"Invalid last Base64 symbol " +
                 describeSymbol(static_cast<unsigned char>(text[lastSymbol])) + " at offset " +
                 std::to_string(lastSymbol) + ": its unused bits must be zero."};
  }
  if (padding == 2) {
    bytes += static_cast<char>((group >> 4) & 0xFF);
  } else {
    bytes += static_cast<char>((group >> 10) & 0xFF);
    bytes += static_cast<char>((group >> 2) & 0xFF);
  }
  return bytes;
}

std::string encodeBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto byteAt = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
  };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (byteAt(i) << 16) | (byteAt(i + 1) << 8) | byteAt(i + 2);
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += kAlphabet[(group >> 6) & 0x3F];
    text += kAlphabet[group & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return text;
  // A one-byte tail gives two symbols and "==", and a two-byte tail gives three symbols and "=";
  // "M" gives "TQ==".
  const std::uint32_t group = (byteAt(i) << 16) | (rest == 2 ? byteAt(i + 1) << 8 : 0);
  text += kAlphabet[(group >> 18) & 0x3F];
  text += kAlphabet[(group >> 12) & 0x3F];
  text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
  text += '=';
  return text;
}

}  // namespace duzov
