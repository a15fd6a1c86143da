#pragma once

// Rows sealed by older versions, sealed again under the venue's data key by the host, a page at
// a time on the database thread: a sale waits for one page at most, and the work is the host's
// native AES rather than the page's, which would hold the page's own crypto up meanwhile.

#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "records/active_database.hpp"

namespace duzov {

// The passphrases of a command's argument: a JSON list of one or more texts, or what to pass.
Result<std::vector<std::string>> parsePassphrases(const std::string& text);

// One page of the kind's rows not sealed under the data key (newest written first, `limit` of
// them after `cursor`; rows already under the key are never read): each older envelope that
// opens under one of `passphrases` (a JSON list of texts) is put again sealed under the data
// key, in one transaction, its day and moment kept. Envelopes that open under none are left as
// they are and counted.
// {"looked": n, "sealed": n, "unreadable": n, "next": cursor or null}.
Result<json> record_seal_older(ActiveDatabase& active, const std::string& kind,
                               const std::string& cursor, const std::string& limit,
                               const std::string& passphrases);

}  // namespace duzov
