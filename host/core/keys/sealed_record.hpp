#pragma once

// A record sealed under the venue's data key: AES-256-GCM with a fresh random 96-bit nonce for
// each seal, and the row's kind and id bound in as associated data, so that a body moved to
// another row no longer opens. The text is "ZK1:" + Base64(nonce || ciphertext || tag).

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "keys/data_key.hpp"

namespace duzov {

inline constexpr std::string_view kSealedRecordPrefix = "ZK1:";

// The associated data of a row: its kind, a NUL, its id (neither may hold a NUL).
std::string sealedRecordContext(std::string_view kind, std::string_view id);

Result<std::string> sealRecord(const DataKey& key, std::string_view kind, std::string_view id,
                               std::string_view plaintext);

// The plaintext, or an error naming the row when the text is not a sealed record, is cut short,
// was changed, belongs to another row or was sealed under another key.
Result<std::string> openRecord(const DataKey& key, std::string_view kind, std::string_view id,
                               std::string_view sealed);

}  // namespace duzov
