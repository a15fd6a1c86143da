/*
 * Turns a 32-byte data key into 56 typed symbols and back. recoveryText appends the top three
 * bytes of the key's CRC-32, reads the 35 bytes five bits at a time into the alphabet, and puts a
 * dash before every fourth symbol after the first. parseRecoveryText drops separators and maps
 * each character through symbolValue. It then packs the 5-bit values back into 35 bytes and
 * accepts the key only when the last three equal the check recomputed from the first 32.
 */
#include "keys/recovery_key.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace duzov {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kCheckBytes = 3;
constexpr std::size_t kSymbols = 56;  // (32 + 3) bytes * 8 bits / 5 bits
constexpr std::size_t kGroup = 4;

// CRC-32 (IEEE 802.3): enough to catch a mistyped or swapped character; secrecy is the key's.
std::uint32_t crc32(const std::array<std::uint8_t, 32>& bytes) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    // 0U - (crc & 1U) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

std::array<std::uint8_t, kCheckBytes> checkOf(const DataKey& key) {
  const std::uint32_t crc = crc32(key.bytes);
  // Only the top three bytes of the CRC are kept: a CRC of 0x12345678 gives 0x12, 0x34, 0x56.
  return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
          static_cast<std::uint8_t>(crc >> 8)};
}

// The symbol's value, or -1 for a character the recovery key never holds.
int symbolValue(char typed) {
  char upper = (typed >= 'a' && typed <= 'z') ? static_cast<char>(typed - 'a' + 'A') : typed;
  if (upper == 'O') upper = '0';
  if (upper == 'I' || upper == 'L') upper = '1';
  const std::size_t at = kAlphabet.find(upper);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string recoveryText(const DataKey& key) {
  std::vector<std::uint8_t> bytes(key.bytes.begin(), key.bytes.end());
  for (const std::uint8_t byte : checkOf(key)) bytes.push_back(byte);
  std::string text;
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t symbols = 0;
  const auto put = [&](std::uint32_t value) {
    if (symbols > 0 && symbols % kGroup == 0) text += '-';
    text += kAlphabet[value & 31U];
    ++symbols;
  };
  for (const std::uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      // Bits above the five wanted stay in buffer, but put masks them off. A first byte 0xFF gives
      // buffer 0xFF and bits 8, so the symbol is 31 ('Z') and 3 bits carry over.
      put(buffer >> (bits - 5));
      bits -= 5;
    }
  }
  return text;  // 280 bits: no bits left over
}

Result<DataKey> parseRecoveryText(std::string_view typed) {
  std::vector<std::uint8_t> values;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
    const int value = symbolValue(c);
    if (value < 0) {
      // The position counts every typed character, separators included, so it matches what the
      // user sees.
      return Error{"The recovery key cannot hold \"" + std::string(1, c) + "\" (character " +
                   std::to_string(i + 1) +
                   "): it has only the digits 0-9 and the letters A-Z without I, L, O and U"};
    }
    values.push_back(static_cast<std::uint8_t>(value));
  }
  if (values.size() != kSymbols) {
    return Error{"The recovery key has 56 characters in 14 groups of four; this one has " +
                 std::to_string(values.size())};
  }
  std::vector<std::uint8_t> bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const std::uint8_t value : values) {
    buffer = (buffer << 5) | value;
    bits += 5;
    if (bits >= 8) {
      bytes.push_back(static_cast<std::uint8_t>(buffer >> (bits - 8)));
      bits -= 8;
    }
  }
  DataKey key;
  // 56 symbols of 5 bits fill exactly 35 bytes: the first 32 are the key and the last 3 the check.
  std::copy_n(bytes.begin(), key.bytes.size(), key.bytes.begin());
  const auto check = checkOf(key);
  if (!std::equal(check.begin(), check.end(), bytes.begin() + key.bytes.size())) {
    return Error{
        "The recovery key does not add up: a character is mistyped. Compare each group "
        "with the printed key"};
  }
  return key;
}

}  // namespace duzov
