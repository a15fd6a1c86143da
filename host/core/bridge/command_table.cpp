/*
 * Holds the fixed list of bridge commands, each with its name, the argument keys it reads, its
 * lane and a runner, and dispatches a page message through it. dispatchCommand looks the name up,
 * pulls one text per key out of the argument object in the entry's order, and hands them to the
 * runner. Runners either call a command at once, send it to the records service's database thread
 * with copied texts, or forward the texts and the reply to a command that answers on its own. The
 * same table feeds the lane lookup, the name list and the JSON copy for the pages.
 */
#include "bridge/command_table.hpp"

#include <algorithm>
#include <utility>

#include "backups/backup_files.hpp"
#include "backups/backup_keeping.hpp"
#include "documents/document_commands.hpp"
#include "documents/sales_document_commands.hpp"
#include "files/database_file.hpp"
#include "files/device_id.hpp"
#include "files/folder_commands.hpp"
#include "files/report_file.hpp"
#include "keys/key_commands.hpp"
#include "printing/print_commands.hpp"
#include "records/database_folder.hpp"
#include "records/older_rows.hpp"
#include "records/record_commands.hpp"
#include "records/record_service.hpp"
#include "venue/venue_commands.hpp"
#include "venue/venue_service.hpp"

namespace duzov {

namespace {

using Arguments = std::vector<std::string>;

// One row of the table; its key list decides both which arguments dispatch demands and the order
// of the texts the runner receives.
struct Command {
  std::string_view name;
  std::vector<std::string_view> keys;  // bridge keys, in the order the function takes them
  CommandLane lane;
  // Every runner shares this signature and must see the reply called exactly once, either itself
  // or through the command it hands the reply to.
  void (*run)(const HostContext&, const Arguments&, CommandReply);
};

// The number of text arguments of a command function.
template <class Function>
struct TextArgumentCount;
// Only these two function shapes are counted: commands run on the calling thread take the host
// context, commands run on the database thread take the active database; any other shape leaves
// the template undefined and fails to compile.
template <class... Texts>
struct TextArgumentCount<Result<json> (*)(const HostContext&, Texts...)> {
  static constexpr std::size_t value = sizeof...(Texts);
};
template <class... Texts>
struct TextArgumentCount<Result<json> (*)(ActiveDatabase&, Texts...)> {
  static constexpr std::size_t value = sizeof...(Texts);
};

// Calls a synchronous command with its text arguments in table order and replies at once.
// Every runner takes the reply by value, the one signature of the table's entries (NOLINT: the
// dispatcher moves the reply in, so nothing is copied).
template <auto Function>
void runSynchronous(const HostContext& context, const Arguments& texts,
                    CommandReply reply) {  // NOLINT(performance-unnecessary-value-param)
  // The function's own parameter count sets how many texts are passed, so its entry must list that
  // many keys; for set_data_paths the texts for dbDir and backupDir become its two text
  // parameters.
  constexpr std::size_t count = TextArgumentCount<decltype(Function)>::value;
  // The immediately invoked template lambda expands texts[0] through texts[count-1] into the call
  // in one pack expansion.
  [&]<std::size_t... I>(std::index_sequence<I...>) { reply(Function(context, texts[I]...)); }
  (std::make_index_sequence<count>());
}

// Hands a record command with its text arguments to the database thread. (NOLINT: the reply is
// moved on below, in a call that depends on `Function`, where the check does not see the move.)
template <auto Function>
void runOnDatabaseThread(const HostContext& context, const Arguments& texts,
                         CommandReply reply) {  // NOLINT(performance-unnecessary-value-param)
  // Without a records service the reply is given at once, so it still comes exactly once.
  if (context.records == nullptr) {
    reply(Error{"The record database is not available in this host"});
    return;
  }
  // The texts are copied into the work because dispatchCommand's vector is gone by the time the
  // database thread runs it; the reply is handed over alongside the work.
  context.records->onDatabaseThread(
      [texts](ActiveDatabase& active) {
        constexpr std::size_t count = TextArgumentCount<decltype(Function)>::value;
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
          return Function(active, texts[I]...);
        }
        (std::make_index_sequence<count>());
      },
      std::move(reply));
}

// Takes no texts; record_backup receives the context and the reply and is left to call it.
void runRecordBackup(const HostContext& context, const Arguments&, CommandReply reply) {
  record_backup(context, std::move(reply));
}

// The hand-written runners from here on serve commands that take the reply themselves, so they can
// answer later; each indexes the texts in the order of its table keys.
void runPickFolder(const HostContext& context, const Arguments&, CommandReply reply) {
  pick_folder(context, std::move(reply));
}

void runSaveReportFile(const HostContext& context, const Arguments& texts, CommandReply reply) {
  save_report_file(context, texts[0], texts[1], texts[2], texts[3], std::move(reply));
}

void runSaveReportDocument(const HostContext& context, const Arguments& texts, CommandReply reply) {
  save_report_document(context, texts[0], texts[1], std::move(reply));
}

void runSaveSalesDocument(const HostContext& context, const Arguments& texts, CommandReply reply) {
  save_sales_document(context, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                      std::move(reply));
}

void runPrintDocument(const HostContext& context, const Arguments& texts, CommandReply reply) {
  print_document(context, texts[0], texts[1], texts[2], texts[3], std::move(reply));
}

void runPrintPage(const HostContext& context, const Arguments& texts, CommandReply reply) {
  print_page(context, texts[0], texts[1], std::move(reply));
}

// A record write wakes the venue's worker, so the write reaches the server in a moment rather
// than after the worker's wait. (NOLINT: as runOnDatabaseThread.)
void runRecordWrite(const HostContext& context, const Arguments& texts,
                    CommandReply reply) {  // NOLINT(performance-unnecessary-value-param)
  if (context.records == nullptr) {
    reply(Error{"The record database is not available in this host"});
    return;
  }
  context.records->onDatabaseThread(
      [batch = texts[0]](ActiveDatabase& active) {
        // Only a write that succeeded nudges, and only when the host has a venue; a failed write
        // is passed back untouched.
        Result<json> written = record_write(active, batch);
        if (written && active.context().venue != nullptr) active.context().venue->nudge();
        return written;
      },
      std::move(reply));
}

// A restore may put another file where the worker's connection was, or bring a membership back
// or take it away: the worker starts again on what the records now hold, and catches up after
// the restore before the counter sells (venue_sync.hpp). Its trouble shows in venue_status.
// (NOLINT: as runOnDatabaseThread.)
void runRestoreBackup(const HostContext& context, const Arguments& texts,
                      CommandReply reply) {  // NOLINT(performance-unnecessary-value-param)
  if (context.records == nullptr) {
    reply(Error{"The record database is not available in this host"});
    return;
  }
  context.records->onDatabaseThread(
      [filename = texts[0], kinds = texts[1]](ActiveDatabase& active) {
        Result<json> restored = restore_backup_file(active, filename, kinds);
        if (restored && active.context().venue != nullptr) {
          // The resume's own outcome is dropped here; the page gets the restore's result.
          resumeVenue(active.context(), [](const Result<json>&) {});
        }
        return restored;
      },
      std::move(reply));
}

void runVenueCreate(const HostContext& context, const Arguments& texts, CommandReply reply) {
  venue_create(context, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
               std::move(reply));
}

void runVenueJoin(const HostContext& context, const Arguments& texts, CommandReply reply) {
  venue_join(context, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
             std::move(reply));
}

void runVenueLeave(const HostContext& context, const Arguments& texts, CommandReply reply) {
  venue_leave(context, texts[0], std::move(reply));
}

void runVenueCounters(const HostContext& context, const Arguments& texts, CommandReply reply) {
  venue_counters(context, texts[0], std::move(reply));
}

void runVenueSetAside(const HostContext& context, const Arguments& /*texts*/, CommandReply reply) {
  venue_set_aside(context, std::move(reply));
}

void runChoosePrinter(const HostContext& context, const Arguments& texts, CommandReply reply) {
  choose_printer(context, texts[0], std::move(reply));
}

// The closed table: the pages cannot add commands.
const std::vector<Command>& commandTable() {
  using enum CommandLane;
  // Built once on first use as a function-local static, initialised once even if two threads first
  // call it together, so the pointers findCommand returns stay valid for the whole run. Each key
  // list is in the order its function takes the texts.
  static const std::vector<Command> table{
      {"save_db", {"data"}, main, runSynchronous<save_db>},
      {"load_db", {}, main, runSynchronous<load_db>},
      {"get_machine_id", {}, main, runSynchronous<get_machine_id>},
      {"get_data_path", {}, main, runSynchronous<get_data_path>},
      {"get_data_paths", {}, main, runSynchronous<get_data_paths>},
      {"set_data_paths", {"dbDir", "backupDir"}, main, runSynchronous<set_data_paths>},
      {"pick_folder", {}, main, runPickFolder},
      {"save_backup_file", {"filename", "data"}, main, runSynchronous<save_backup_file>},
      {"list_backup_files", {}, main, runSynchronous<list_backup_files>},
      {"load_backup_file", {"filename"}, main, runSynchronous<load_backup_file>},
      {"delete_backup_file", {"filename"}, main, runSynchronous<delete_backup_file>},
      {"save_report_file",
       {"defaultName", "dataB64", "filterName", "filterExt"},
       main,
       runSaveReportFile},
      {"save_report_document", {"defaultName", "plan"}, main, runSaveReportDocument},
      {"save_sales_document",
       {"job", "defaultName", "plan", "fromDay", "toDay", "passphrases"},
       main,
       runSaveSalesDocument},
      {"sales_document_progress", {"job"}, main, runSynchronous<sales_document_progress>},
      {"cancel_sales_document", {"job"}, main, runSynchronous<cancel_sales_document>},
      {"accept_default_paths", {}, main, runSynchronous<accept_default_paths>},
      {"paths_configured", {}, main, runSynchronous<paths_configured>},
      {"record_status", {}, database, runOnDatabaseThread<record_status>},
      {"record_write", {"batch"}, database, runRecordWrite},
      {"record_read", {"kind", "id"}, database, runOnDatabaseThread<record_read>},
      {"record_query",
       {"kind", "fromDay", "toDay", "cursor", "limit"},
       database,
       runOnDatabaseThread<record_query>},
      {"record_query_opened",
       {"kind", "fromDay", "toDay", "cursor", "limit"},
       database,
       runOnDatabaseThread<record_query_opened>},
      {"record_count", {"kind", "fromDay", "toDay"}, database, runOnDatabaseThread<record_count>},
      {"record_seal_older",
       {"kind", "cursor", "limit", "passphrases"},
       database,
       runOnDatabaseThread<record_seal_older>},
      {"record_backup", {}, backup, runRecordBackup},
      {"check_backup_file",
       {"filename", "probeKinds"},
       database,
       runOnDatabaseThread<check_backup_file>},
      {"restore_backup_file", {"filename", "kinds"}, database, runRestoreBackup},
      {"record_backup_keeping", {"keep"}, database, runOnDatabaseThread<record_backup_keeping>},
      {"count_backup_rows", {"filename", "kind"}, database, runOnDatabaseThread<count_backup_rows>},
      {"set_database_folder",
       {"dbDir", "backupDir", "existing"},
       database,
       runOnDatabaseThread<set_database_folder>},
      {"print_document", {"kind", "document", "choose", "lengthMm"}, main, runPrintDocument},
      {"print_page", {"kind", "choose"}, main, runPrintPage},
      {"choose_printer", {"kind"}, main, runChoosePrinter},
      {"get_printer", {"kind"}, main, runSynchronous<get_printer>},
      {"data_key_status", {}, database, runOnDatabaseThread<data_key_status>},
      {"data_key", {}, database, runOnDatabaseThread<data_key>},
      {"data_key_recovery", {}, database, runOnDatabaseThread<data_key_recovery>},
      {"data_key_recover", {"recoveryKey"}, database, runOnDatabaseThread<data_key_recover>},
      {"venue_status", {}, main, runSynchronous<venue_status>},
      // The venue's own thread talks to the server; the main lane only hands the work over.
      {"venue_create",
       {"host", "port", "database", "user", "password", "counter"},
       main,
       runVenueCreate},
      {"venue_join",
       {"host", "port", "database", "user", "password", "counter", "recoveryKey"},
       main,
       runVenueJoin},
      {"venue_leave", {"force"}, main, runVenueLeave},
      {"venue_counters", {"day"}, main, runVenueCounters},
      {"venue_set_aside", {}, main, runVenueSetAside},
  };
  return table;
}

const Command* findCommand(std::string_view name) {
  const std::vector<Command>& table = commandTable();
  // A linear scan that returns the first row with the name, so each name should appear only once
  // in the table.
  const auto command = std::find_if(table.begin(), table.end(),
                                    [&](const Command& entry) { return entry.name == name; });
  return command == table.end() ? nullptr : &*command;
}

}  // namespace

void dispatchCommand(std::string_view name, const json& args, HostContext& context,
                     CommandReply reply) {
  const Command* command = findCommand(name);
  if (command == nullptr) {
    // The name is echoed in the error, e.g. an unknown "open_db" gives "command open_db not
    // found".
    reply(Error{"command " + std::string(name) + " not found"});
    return;
  }

  // Keys are checked in table order and the first bad one ends dispatch with an error, so the
  // command never runs on partial arguments; keys the page sends beyond the list are ignored.
  Arguments values;
  for (const std::string_view key : command->keys) {
    // When args is not an object every key counts as missing, yet a command with no keys still
    // runs whatever args holds.
    const auto value = args.is_object() ? args.find(key) : args.end();
    if (!args.is_object() || value == args.end()) {
      reply(Error{"invalid args `" + std::string(key) + "` for command `" + std::string(name) +
                  "`: command " + std::string(name) + " missing required key " + std::string(key)});
      return;
    }
    // Only JSON strings pass: {"filename": 5} for load_backup_file is answered with "expected a
    // string, found number".
    if (!value->is_string()) {
      reply(Error{"invalid args `" + std::string(key) + "` for command `" + std::string(name) +
                  "`: expected a string, found " + value->type_name()});
      return;
    }
    // Each text is copied out of args as its own string, so the runner's vector no longer depends
    // on the JSON object.
    values.push_back(value->get<std::string>());
  }

  // The reply is moved, not copied, into the runner, which now carries the duty to answer.
  command->run(context, values, std::move(reply));
}

CommandLane commandLane(std::string_view name) {
  const Command* command = findCommand(name);
  return command == nullptr ? CommandLane::main : command->lane;
}

std::vector<std::string_view> commandNames() {
  std::vector<std::string_view> names;
  // Table order is kept, so the names line up with commandListJson's rows.
  for (const Command& command : commandTable()) names.push_back(command.name);
  return names;
}

json commandListJson() {
  // Maps each lane to the spelling the pages' copy uses; the return after the switch answers
  // "main" for a value outside the three enumerators.
  const auto laneName = [](CommandLane lane) {
    switch (lane) {
      case CommandLane::main:
        return "main";
      case CommandLane::database:
        return "database";
      case CommandLane::backup:
        return "backup";
    }
    return "main";
  };
  json list = json::array();
  for (const Command& command : commandTable()) {
    json keys = json::array();
    for (const std::string_view key : command.keys) keys.push_back(key);
    // Each row becomes an object whose args array keeps the key order, which is the order the
    // command takes its texts.
    list.push_back({{"name", command.name}, {"lane", laneName(command.lane)}, {"args", keys}});
  }
  return list;
}

}  // namespace duzov
