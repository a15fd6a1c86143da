#pragma once

// The bridge commands of the venue's data key. They run on the database thread, where the
// keeper and the record database it checks against live; the keeper starts at the first of
// them, so a run that never asks for the key never makes one.

#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "keys/data_key.hpp"

namespace duzov {

class ActiveDatabase;

// The commands that hand out the key, records it opens, or take a new key: a platform's bridge
// answers them only to the program's own pages.
bool handsOutTheKey(std::string_view command);

// The venue's data key, the keeper started against the active database first; an error while
// the records are locked.
Result<const DataKey*> venueDataKey(ActiveDatabase& active);

inline constexpr const char* kKeyOnlyForOwnPages =
    "The data key is given only to ZUVO Duzov's own pages, and this message came from another "
    "page. Nothing was answered; restart ZUVO Duzov if its own screens do not come back.";

// {"state": "ready" | "locked", "made", "storage": "keyring" | "file", "where", "notice"}
Result<json> data_key_status(ActiveDatabase& active);
// The key's Base64, for the pages to seal and open records; an error while the records are
// locked.
Result<json> data_key(ActiveDatabase& active);
// The recovery key's text, to show or print for a signed-in admin.
Result<json> data_key_recovery(ActiveDatabase& active);
// Takes the key from a typed recovery key when it opens these records; the new status.
Result<json> data_key_recover(ActiveDatabase& active, const std::string& recoveryKey);

}  // namespace duzov
