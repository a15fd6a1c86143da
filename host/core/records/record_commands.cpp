/*
 * Implements the bridge's record commands on top of the active database. Each command checks its
 * arguments against the field rules first, then follows the folder choice and asks for the ready
 * database, makes one database call, and turns the outcome into JSON. Argument and follow errors
 * go back as they are, while errors from the database itself go through the active database's
 * noteFailure. record_backup alone does not use ActiveDatabase: it passes its reply to the host's
 * record service.
 */
#include "records/record_commands.hpp"

#include "backups/backup_files.hpp"
#include "backups/record_backups.hpp"
#include "base/utf8_text.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"
#include "keys/key_commands.hpp"
#include "keys/sealed_record.hpp"
#include "records/record_batch.hpp"
#include "records/record_fields.hpp"
#include "records/record_service.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// A FieldCheck yields a problem text when the value breaks its rule; that text becomes an
// invalid-argument error naming the command and the key, and none means the value passes.
std::optional<Error> checkArgument(std::string_view command, std::string_view key,
                                   const std::string& value, FieldCheck check) {
  if (auto problem = check(value)) return invalidArgument(command, key, *problem);
  return std::nullopt;
}

// The ready database after following the folder choice, or the error to reply with.
Result<RecordDatabase*> readyDatabase(ActiveDatabase& active, bool writing) {
  // Following comes before ready(), so the folder chosen now is the one used; `writing` is true
  // only for record_write and the restore path.
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  return active.ready(writing);
}

// Only failures reported by the database pass through here, so noteFailure sees them and not bad
// arguments.
Result<json> failed(ActiveDatabase& active, const std::string& error) {
  return active.noteFailure(error);
}

// fromDay is checked before toDay, so when both are wrong the error names fromDay.
Result<DayRange> dayRange(std::string_view command, const std::string& fromDay,
                          const std::string& toDay) {
  if (auto bad = checkArgument(command, "fromDay", fromDay, dayProblem)) return *bad;
  if (auto bad = checkArgument(command, "toDay", toDay, dayProblem)) return *bad;
  return DayRange{fromDay, toDay};
}

}  // namespace

// Reports without calling ready(), so a damaged database still answers with its file and the
// reason for the damage.
Result<json> record_status(ActiveDatabase& active) {
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  const std::optional<std::string>& damage = active.damage();
  return json{{"state", damage ? "damaged" : "ready"},
              {"file", pathToText(active.file())},
              {"reason", damage ? json(*damage) : json(nullptr)}};
}

// The whole batch is parsed before the database is asked for, so a malformed batch never opens or
// touches it; apply errors, including an "conflict:" from a failed expect, are noted as failures.
Result<json> record_write(ActiveDatabase& active, const std::string& batch) {
  Result<RecordBatch> operations = parseRecordBatch(batch);
  if (!operations) return Error{operations.error()};
  Result<RecordDatabase*> database = readyDatabase(active, true);
  if (!database) return Error{database.error()};
  if (Status applied = database.value()->apply(operations.value()); !applied) {
    return failed(active, applied.error());
  }
  return json(nullptr);
}

// kind and id are both checked before the database is reached; an absent row is a null reply, not
// an error.
Result<json> record_read(ActiveDatabase& active, const std::string& kind, const std::string& id) {
  if (auto bad = checkArgument("record_read", "kind", kind, kindProblem)) return *bad;
  if (auto bad = checkArgument("record_read", "id", id, idProblem)) return *bad;
  Result<RecordDatabase*> database = readyDatabase(active, false);
  if (!database) return Error{database.error()};
  Result<std::optional<std::string>> body = database.value()->read(kind, id);
  if (!body) return failed(active, body.error());
  return body.value() ? json(*body.value()) : json(nullptr);
}

// Shared by record_query and record_query_opened; `command` only names the caller in argument
// errors.
Result<RecordPage> queryRecordPage(ActiveDatabase& active, std::string_view command,
                                   const std::string& kind, const std::string& fromDay,
                                   const std::string& toDay, const std::string& cursor,
                                   const std::string& limit) {
  if (auto bad = checkArgument(command, "kind", kind, kindProblem)) return *bad;
  Result<DayRange> days = dayRange(command, fromDay, toDay);
  if (!days) return Error{days.error()};
  std::optional<RecordCursor> after;
  // An empty cursor asks for the first page; any other text must parse as a cursor, or the command
  // fails before the database is read.
  if (!cursor.empty()) {
    after = parseCursor(cursor);
    if (!after) {
      return invalidArgument(command, "cursor",
                             "pass \"\" for the first page, else the `next` of the page before");
    }
  }
  Result<std::int64_t> pageSize = parseQueryLimit(limit);
  if (!pageSize) return invalidArgument(command, "limit", pageSize.error());

  Result<RecordDatabase*> database = readyDatabase(active, false);
  if (!database) return Error{database.error()};
  Result<RecordPage> page = database.value()->query(kind, days.value(), after, pageSize.value());
  // failed() builds a Result<json>, so the page's error is noted here directly to keep the
  // RecordPage type.
  if (!page) return active.noteFailure(page.error());
  return page;
}

json nextJson(const RecordPage& page) { return page.next ? json(*page.next) : json(nullptr); }

Result<json> record_query(ActiveDatabase& active, const std::string& kind,
                          const std::string& fromDay, const std::string& toDay,
                          const std::string& cursor, const std::string& limit) {
  Result<RecordPage> page =
      queryRecordPage(active, "record_query", kind, fromDay, toDay, cursor, limit);
  if (!page) return Error{page.error()};
  json rows = json::array();
  // The rows' fields are moved out; only page.next is read after the loop, and it is a separate
  // field.
  for (RecordRow& row : page.value().rows) {
    rows.push_back(json{{"id", std::move(row.id)},
                        {"day", std::move(row.day)},
                        {"created", std::move(row.created)},
                        {"body", std::move(row.body)}});
  }
  return json{{"rows", std::move(rows)}, {"next", nextJson(page.value())}};
}

Result<json> record_query_opened(ActiveDatabase& active, const std::string& kind,
                                 const std::string& fromDay, const std::string& toDay,
                                 const std::string& cursor, const std::string& limit) {
  // The key is fetched first, so while it is unavailable the command fails before its arguments
  // are checked or the database is read.
  Result<const DataKey*> key = venueDataKey(active);
  if (!key) return Error{key.error()};
  Result<RecordPage> page =
      queryRecordPage(active, "record_query_opened", kind, fromDay, toDay, cursor, limit);
  if (!page) return Error{page.error()};
  json rows = json::array();
  for (RecordRow& row : page.value().rows) {
    // Rows not yet sealed under the key, and rows that fail to open, go back as they are: the
    // pages open the older envelopes and pass over what opens nowhere, as with record_query.
    std::optional<Result<std::string>> text;
    if (row.body.starts_with(kSealedRecordPrefix)) {
      text = openRecord(*key.value(), kind, row.id, row.body);
    }
    json entry{{"id", std::move(row.id)},
               {"day", std::move(row.day)},
               {"created", std::move(row.created)}};
    // `text` is empty for a row without the sealed prefix and holds an error when opening failed;
    // in both cases the stored body is sent back in place of text.
    if (text && *text) {
      entry["text"] = std::move(text->value());
    } else {
      entry["body"] = std::move(row.body);
    }
    rows.push_back(std::move(entry));
  }
  return json{{"rows", std::move(rows)}, {"next", nextJson(page.value())}};
}

Result<json> record_count(ActiveDatabase& active, const std::string& kind,
                          const std::string& fromDay, const std::string& toDay) {
  // Same checks as record_query without cursor or limit; a reply of 0 can mean no rows in the
  // range.
  if (auto bad = checkArgument("record_count", "kind", kind, kindProblem)) return *bad;
  Result<DayRange> days = dayRange("record_count", fromDay, toDay);
  if (!days) return Error{days.error()};
  Result<RecordDatabase*> database = readyDatabase(active, false);
  if (!database) return Error{database.error()};
  Result<std::int64_t> rows = database.value()->count(kind, days.value());
  if (!rows) return failed(active, rows.error());
  return json(rows.value());
}

Result<json> check_backup_file(ActiveDatabase& active, const std::string& filename,
                               const std::string& probeKinds) {
  constexpr std::string_view kCommand = "check_backup_file";
  // Unlike restore, an empty kind list passes here; describeBackupFile then gets no kinds to
  // probe.
  Result<std::vector<std::string>> kinds = parseKindList(probeKinds);
  if (!kinds) return invalidArgument(kCommand, "probeKinds", kinds.error());
  Result<fs::path> file = backupFileArgument(active.context(), kCommand, "filename", filename);
  if (!file) return Error{file.error()};
  return describeBackupFile(file.value(), kinds.value());
}

Result<json> restore_backup_file(ActiveDatabase& active, const std::string& filename,
                                 const std::string& kinds) {
  constexpr std::string_view kCommand = "restore_backup_file";
  Result<std::vector<std::string>> restored = parseKindList(kinds);
  if (!restored) return invalidArgument(kCommand, "kinds", restored.error());
  // At least one kind is required, even though the damaged path below replaces the whole database
  // and does not use the kinds.
  if (restored.value().empty()) {
    return invalidArgument(kCommand, "kinds", "name at least one record kind");
  }
  Result<fs::path> file = backupFileArgument(active.context(), kCommand, "filename", filename);
  if (!file) return Error{file.error()};
  // Existence, the database check and openCheckedBackup all run before follow(), so a bad backup
  // never reaches the active database.
  if (!existsAt(file.value())) {
    return Error{pathToText(file.value()) + ": the backup file does not exist"};
  }
  if (!looksLikeDatabase(file.value())) {
    return Error{pathToText(file.value()) +
                 ": the backup file is not a record database, so it cannot be restored here"};
  }
  auto backup = openCheckedBackup(file.value());
  if (!backup) return Error{backup.error()};

  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  // A damaged database is replaced whole by the opened backup; replaceKinds is not tried on it.
  if (active.damage()) {
    if (Status replaced = active.replaceWith(*backup.value()); !replaced) {
      return Error{replaced.error()};
    }
    return json(nullptr);
  }
  Result<RecordDatabase*> database = active.ready(true);
  if (!database) return Error{database.error()};
  // replaceKinds is given the file path rather than the opened backup and reads the file again by
  // attaching it read-only.
  if (Status replaced = database.value()->replaceKinds(file.value(), restored.value()); !replaced) {
    return failed(active, replaced.error());
  }
  return json(nullptr);
}

// Replies through `reply` rather than by returning; without a record service in this host the
// reply is an error sent at once.
void record_backup(const HostContext& context, CommandReply reply) {
  if (context.records == nullptr) {
    reply(Error{"The record database is not available in this host"});
    return;
  }
  context.records->backUp(std::move(reply));
}

}  // namespace duzov
