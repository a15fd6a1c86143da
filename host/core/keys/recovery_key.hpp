#pragma once

// The recovery key: the data key written for people, to print, keep in a drawer and type on
// another computer. 56 characters of Crockford's Base32 (digits and capitals without I, L, O
// and U) in 14 groups of four: the 32 bytes of the key and a 3-byte check, so that a mistyped
// character is caught before any record is tried.

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "keys/data_key.hpp"

namespace duzov {

// "7K2M-…" (14 groups joined by "-").
std::string recoveryText(const DataKey& key);

// The key of a typed recovery key. Case, spaces and dashes do not matter, and O, I and L are
// read as 0, 1 and 1 as Crockford's Base32 allows; anything else is an error that says what to
// look at.
Result<DataKey> parseRecoveryText(std::string_view typed);

}  // namespace duzov
