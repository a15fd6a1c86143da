/*
 * Table-driven checks of decodeBase64 and encodeBase64. Each valid case must decode to its bytes
 * and encode back to the same text, and each invalid one must fail with a non-empty error.
 */
#include "base/base64.hpp"

#include <gtest/gtest.h>

namespace duzov {
namespace {

// `bytes` is only read when `valid` is true.
struct DecodeCase {
  const char* name;
  std::string text;
  bool valid;
  std::string bytes;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

// A text the strict decoder accepts is the only text of its bytes, so encoding gives it back.
TEST_P(Base64Decode, AcceptsOnlyTheStrictStandardForm) {
  const DecodeCase& c = GetParam();
  const Result<std::string> decoded = decodeBase64(c.text);
  ASSERT_EQ(decoded.ok(), c.valid) << (decoded.ok() ? "decoded" : decoded.error());
  if (c.valid) {
    EXPECT_EQ(decoded.value(), c.bytes);
    EXPECT_EQ(encodeBase64(c.bytes), c.text);
  } else {
    EXPECT_FALSE(decoded.error().empty());
  }
}

// The spare-bit cases differ from a valid text only in low bits of the last character before the
// padding, bits that no byte uses. Refusing them, like refusing missing padding or whitespace, is
// what lets the round trip hold. In all_bytes_high, the explicit length 3 keeps the zero byte that
// a C text would end at.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    ::testing::Values(DecodeCase{"empty", "", true, ""}, DecodeCase{"one_byte", "TQ==", true, "M"},
                      DecodeCase{"two_bytes", "TWE=", true, "Ma"},
                      DecodeCase{"three_bytes", "TWFu", true, "Man"},
                      DecodeCase{"pdf_head", "JVBERi0xLjQK", true, "%PDF-1.4\n"},
                      DecodeCase{"all_bytes_high", "/+8A", true, std::string("\xFF\xEF\x00", 3)},
                      DecodeCase{"missing_final_padding", "TWE", false, ""},
                      DecodeCase{"missing_both_paddings", "TQ", false, ""},
                      DecodeCase{"line_break_inside", "TWFu\nTWFu", false, ""},
                      DecodeCase{"line_break_at_end", "TWFu\n", false, ""},
                      DecodeCase{"space_inside", "TW Fu", false, ""},
                      DecodeCase{"spare_bits_set_one_byte", "TR==", false, ""},
                      DecodeCase{"spare_bits_set_two_bytes", "TWF=", false, ""},
                      DecodeCase{"url_safe_alphabet", "-_8A", false, ""},
                      DecodeCase{"padding_in_the_middle", "TQ==TWFu", false, ""},
                      DecodeCase{"three_paddings", "T===", false, ""},
                      DecodeCase{"only_padding", "====", false, ""},
                      DecodeCase{"non_ascii", "TWF\xC3\xA9", false, ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace duzov
