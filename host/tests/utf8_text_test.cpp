/*
 * Checks the UTF-8 text helpers: lossy decoding, which puts one U+FFFD for each invalid sequence,
 * validity checking, and trimming and splitting at white space.
 */
#include "base/utf8_text.hpp"

#include <gtest/gtest.h>

namespace duzov {
namespace {

struct LossyCase {
  std::string bytes;
  std::string text;
};

TEST(Utf8Text, InvalidSequencesBecomeOneReplacementEach) {
  // The UTF-8 bytes of U+FFFD, the replacement character.
  const std::string fffd = "\xEF\xBF\xBD";
  const LossyCase cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"\xE2\x82", fffd},                               // truncated three-byte sequence
      {"\xC0\xAF", fffd + fffd},                        // overlong slash
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},       // emoji
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
  };
  for (const LossyCase& c : cases) {
    EXPECT_EQ(toUtf8Lossy(c.bytes), c.text) << c.bytes;
    // isValidUtf8 must hold exactly when the lossy decoding leaves the bytes unchanged.
    EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.text) << c.bytes;
  }
}

TEST(Utf8Text, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trimWhitespace(" \t\r\nabc\r\n"), "abc");
  EXPECT_EQ(trimWhitespace("\xC2\xA0id\xE3\x80\x80"), "id");  // no-break and ideographic space
  EXPECT_EQ(trimWhitespace("a b"), "a b");
  EXPECT_EQ(trimWhitespace(" \r\n "), "");
  // The invalid byte is kept as it is; only the trailing space is trimmed.
  EXPECT_EQ(trimWhitespace("\xFF "), "\xFF");
}

TEST(Utf8Text, SplitsAtRunsOfWhiteSpace) {
  const std::vector<std::string_view> expected{"MachineGuid", "REG_SZ", "x"};
  EXPECT_EQ(splitWhitespace("    MachineGuid    REG_SZ \t x  "), expected);
  // A string of only white space gives no parts at all.
  EXPECT_TRUE(splitWhitespace("   ").empty());
}

}  // namespace
}  // namespace duzov
