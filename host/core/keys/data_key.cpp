/*
 * Makes, encodes and decodes the 32-byte data key. Decoding accepts only Base64 that yields
 * exactly as many bytes as the key holds.
 */
#include "keys/data_key.hpp"

#include <algorithm>

#include "base/base64.hpp"
#include "base/system_calls.hpp"

namespace duzov {

Result<DataKey> makeDataKey() {
  DataKey key;
  if (Status filled = fillRandomBytes(key.bytes); !filled) return Error{filled.error()};
  return key;
}

std::string dataKeyBase64(const DataKey& key) {
  return encodeBase64(
      std::string_view(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()));
}

Result<DataKey> dataKeyFromBase64(std::string_view text) {
  Result<std::string> bytes = decodeBase64(text);
  if (!bytes) return Error{"The data key is not Base64: " + bytes.error()};
  DataKey key;
  // A decoded length of 31 or 33 bytes is refused here before any byte is copied, so a key is
  // never partly filled.
  if (bytes.value().size() != key.bytes.size()) {
    return Error{"The data key has " + std::to_string(bytes.value().size()) +
                 " bytes; a data key has 32"};
  }
  std::ranges::transform(bytes.value(), key.bytes.begin(),
                         [](char byte) { return static_cast<std::uint8_t>(byte); });
  return key;
}

}  // namespace duzov
