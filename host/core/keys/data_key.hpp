#pragma once

// The venue's data key: 256 random bits that seal every record of the venue. A counter alone is
// a venue of one; counters that share books share the key (typed in as the recovery key).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace duzov {

struct DataKey {
  std::array<std::uint8_t, 32> bytes{};
  bool operator==(const DataKey&) const = default;
};

// A new key from the system's secure random source.
Result<DataKey> makeDataKey();

// The key as standard Base64 (44 characters), how the key stores and the pages carry it.
std::string dataKeyBase64(const DataKey& key);

// The key from its Base64 text; an error when the text is not exactly 32 bytes of Base64.
Result<DataKey> dataKeyFromBase64(std::string_view text);

}  // namespace duzov
