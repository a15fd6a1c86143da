#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace duzov {

// Strict decoding of the standard Base64 alphabet: the text must be padded with "=" to
// whole four-character groups, hold no white space, and leave the spare bits of its last
// symbol zero. An empty text decodes to no bytes.
Result<std::string> decodeBase64(std::string_view text);

// The standard Base64 text of the bytes, padded with "=": the one text that decodeBase64 turns
// back into them.
std::string encodeBase64(std::string_view bytes);

}  // namespace duzov
