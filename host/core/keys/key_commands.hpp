#pragma once

// The bridge commands of the venue's data key. They run on the database thread, where the
// keeper and the record database it checks against live; the keeper starts at the first of
// them, so a run that never asks for the key never makes one.

#include <string>

#include "base/json.hpp"
#include "base/result.hpp"

namespace duzov {

class ActiveDatabase;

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
