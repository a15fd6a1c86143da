#pragma once

// The record commands of the bridge. All but record_backup run on the database thread with
// the active database; their arguments are checked before the database is touched.

#include <string>

#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"
#include "records/active_database.hpp"

namespace duzov {

// A page of rows of the kind within the days, newest first, after `command`'s arguments are
// checked; a failure of the database is noted on it.
Result<RecordPage> queryRecordPage(ActiveDatabase& active, std::string_view command,
                                   const std::string& kind, const std::string& fromDay,
                                   const std::string& toDay, const std::string& cursor,
                                   const std::string& limit);
// The page's cursor for the reply: text, or null after the last page.
json nextJson(const RecordPage& page);

// {"state": "ready" | "damaged", "file": the database file, "reason": text or null}.
Result<json> record_status(ActiveDatabase& active);
// null; the batch's operations in one durable transaction.
Result<json> record_write(ActiveDatabase& active, const std::string& batch);
// The body, or null when the row is absent.
Result<json> record_read(ActiveDatabase& active, const std::string& kind, const std::string& id);
// {"rows": [{"id","day","created","body"}...], "next": cursor or null}, newest first.
Result<json> record_query(ActiveDatabase& active, const std::string& kind,
                          const std::string& fromDay, const std::string& toDay,
                          const std::string& cursor, const std::string& limit);
// The same page with each row sealed under the venue's data key opened by the host:
// {"rows": [{"id","day","created","text"}...], "next"}. A row the key does not open (an older
// envelope, a changed body) keeps its "body" instead of "text". An error while locked.
Result<json> record_query_opened(ActiveDatabase& active, const std::string& kind,
                                 const std::string& fromDay, const std::string& toDay,
                                 const std::string& cursor, const std::string& limit);
// The number of rows of the kind within the days.
Result<json> record_count(ActiveDatabase& active, const std::string& kind,
                          const std::string& fromDay, const std::string& toDay);
// What the backup file holds (describeBackupFile).
Result<json> check_backup_file(ActiveDatabase& active, const std::string& filename,
                               const std::string& probeKinds);
// null; the backup's rows of each of `kinds` replace the database's rows of those kinds, or,
// when the database is damaged, the backup becomes the database whole.
Result<json> restore_backup_file(ActiveDatabase& active, const std::string& filename,
                                 const std::string& kinds);

// The new backup's name, or null when nothing changed since the newest backup.
void record_backup(const HostContext& context, CommandReply reply);

}  // namespace duzov
