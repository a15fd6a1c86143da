#pragma once

// The bridge commands of the sales report the host writes whole: the pages send its plan (with
// a "tickets" block, document_plan.hpp) and the period, and the host reads and opens the
// period's tickets itself, a batch at a time as it writes, on a connection of its own. The pages
// name the document, so they can follow it and stop it while the command runs.

#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// Asks the Save dialog, then writes the document. Replies {"saved": false} when the dialog was
// cancelled or the document stopped (no file of it is left), else {"saved": true, "tickets": n
// listed, "pages": n, "unreadable": rows opened neither under the data key nor under one of
// `passphrases` (a JSON list of texts; those rows are left out, as the pages leave them out)}.
// The plan, the days and the passphrases are checked, and the data key asked for, before any
// dialog opens; an error while the records are locked.
void save_sales_document(const HostContext& context, const std::string& job,
                         const std::string& defaultName, const std::string& plan,
                         const std::string& fromDay, const std::string& toDay,
                         const std::string& passphrases, CommandReply reply);

// {"tickets": rows read so far} of the running document, or null once it has ended.
Result<json> sales_document_progress(const HostContext& context, const std::string& job);

// true when the running document was told to stop; false when it had already ended.
Result<json> cancel_sales_document(const HostContext& context, const std::string& job);

}  // namespace duzov
