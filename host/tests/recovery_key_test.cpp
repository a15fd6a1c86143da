/*
 * Checks the text form of a recovery key. recoveryText writes a key as fourteen hyphenated groups
 * of four characters, and parseRecoveryText reads it back. Reading forgives case, spaces, absent
 * hyphens and letters that look like digits. It refuses wrong lengths, foreign characters and
 * failed checks with a message saying what to look at.
 */
#include "keys/recovery_key.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace duzov {
namespace {

// Byte i is first + step * i, wrapping at 256, so keyOf(0, 1) holds 0, 1, 2 and onward.
DataKey keyOf(std::uint8_t first, std::uint8_t step) {
  DataKey key;
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    key.bytes[i] = static_cast<std::uint8_t>(first + step * i);
  }
  return key;
}

// Worked out with Python's zlib.crc32 and a Base32 written apart from ours.
TEST(RecoveryKey, WritesTheKnownTextOfAKey) {
  EXPECT_EQ(recoveryText(DataKey{}),
            "0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0001-J2JN");
  EXPECT_EQ(recoveryText(keyOf(0, 1)),
            "000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS-29KY");
}

TEST(RecoveryKey, ReadsBackWhatPeopleTypeForIt) {
  const DataKey key = keyOf(0, 1);
  const std::string typed[] = {
      "000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS-29KY",
      "000g 40r4 0m30 e209 185g r38e 1w81 24gk 2gah c5rr 34d1 p70x 3rfs 29ky",
      "OOOG-4OR4-OM3O-E2O9-L85G-R38E-IW8I-24GK-2GAH-C5RR-34D1-P70X-3RFS-29KY\n",
      "000G40R40M30E209185GR38E1W8124GK2GAHC5RR34D1P70X3RFS29KY",
  };
  for (const std::string& text : typed) {
    const Result<DataKey> read = parseRecoveryText(text);
    ASSERT_TRUE(read.ok()) << text << ": " << read.error();
    EXPECT_EQ(read.value(), key) << text;
  }
}

TEST(RecoveryKey, RefusesWhatIsNotAWholeKeyAndSaysWhatToLookAt) {
  struct Case {
    std::string typed;
    std::string says;
  };
  // Lengths count only key characters: dropping the last group leaves 52 of 56, and one extra
  // gives 57. The U case names its place in the whole typed text, hyphens included, so 14 groups
  // and 13 hyphens put it at 69.
  const Case cases[] = {
      {"", "this one has 0"},
      {"000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS", "this one has 52"},
      {"000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS-29KY-0", "has 57"},
      {"000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS-29KU",
       "cannot hold \"U\" (character 69)"},
      {"000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS-29K*",
       "cannot hold \"*\""},
      {"000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFS-29KZ", "mistyped"},
      {"000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RSF-29KY", "mistyped"},
  };
  for (const Case& c : cases) {
    const Result<DataKey> read = parseRecoveryText(c.typed);
    ASSERT_FALSE(read.ok()) << c.typed;
    EXPECT_NE(read.error().find(c.says), std::string::npos) << c.typed << " -> " << read.error();
  }
}

// The check is what stands between a typing slip and "wrong key": every single mistyped
// character of a key must be caught, wherever it falls.
TEST(RecoveryKey, CatchesEverySingleMistypedCharacter) {
  // I, L, O and U are left out because they are read as digits or refused, not taken as slips.
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  // The seed is printed with each failure so the failing key can be made again.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  for (int round = 0; round < 4; ++round) {
    DataKey key;
    for (std::uint8_t& byte : key.bytes) byte = static_cast<std::uint8_t>(random());
    const std::string text = recoveryText(key);
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '-') continue;
      for (const char other : kAlphabet) {
        if (other == text[at]) continue;
        std::string slipped = text;
        slipped[at] = other;
        EXPECT_FALSE(parseRecoveryText(slipped).ok())
            << "seed " << seed << ": " << slipped << " was taken for " << text;
      }
    }
  }
}

}  // namespace
}  // namespace duzov
