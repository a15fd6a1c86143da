/*
 * Looks up a command name in a fixed table whose rows list the string keys the command needs and a
 * runner. It checks the page's argument object against those keys and calls the runner with the
 * collected texts and the reply. Synchronous commands go through a template that unpacks the texts
 * as separate arguments to the command function. The dialog commands have hand-written runners
 * that pass the reply on.
 */
#include "command_table.hpp"

#include <algorithm>
#include <utility>

#include "backup_files.hpp"
#include "database_file.hpp"
#include "device_id.hpp"
#include "folder_commands.hpp"
#include "legacy_migration.hpp"
#include "report_file.hpp"

namespace duzov {

namespace {

using Arguments = std::vector<std::string>;

// One row of the table; run receives the argument texts in the order of keys, so keys must follow
// the function's parameter order.
struct Command {
  std::string_view name;
  std::vector<std::string_view> keys;  // bridge keys, in the order the function takes them
  void (*run)(const HostContext&, const Arguments&, CommandReply);
};

// The number of text arguments of a synchronous command's function.
template <class Function>
struct TextArgumentCount;
// Matches only functions taking the context and then text parameters and returning Result<json>;
// for any other signature the primary template has no definition, so the table does not compile.
template <class... Texts>
struct TextArgumentCount<Result<json> (*)(const HostContext&, Texts...)> {
  static constexpr std::size_t value = sizeof...(Texts);
};

// Calls a synchronous command with its text arguments in table order and replies at once.
template <auto Function>
void runSynchronous(const HostContext& context, const Arguments& texts, CommandReply reply) {
  constexpr std::size_t count = TextArgumentCount<decltype(Function)>::value;
  // Expands texts[0] through texts[count-1] into the call, relying on dispatch having collected
  // one text per key: for save_db count is 1 and the call is save_db(context, texts[0]).
  [&]<std::size_t... I>(std::index_sequence<I...>) { reply(Function(context, texts[I]...)); }
  (std::make_index_sequence<count>());
}

void runPickFolder(const HostContext& context, const Arguments&, CommandReply reply) {
  pick_folder(context, std::move(reply));
}

void runSaveReportFile(const HostContext& context, const Arguments& texts, CommandReply reply) {
  save_report_file(context, texts[0], texts[1], texts[2], texts[3], std::move(reply));
}

// The closed table: the pages cannot add commands.
const std::vector<Command>& commandTable() {
  // A function-local static, built once on first use, with initialisation that C++ makes
  // thread-safe.
  static const std::vector<Command> table{
      {"save_db", {"data"}, runSynchronous<save_db>},
      {"load_db", {}, runSynchronous<load_db>},
      {"get_machine_id", {}, runSynchronous<get_machine_id>},
      {"get_data_path", {}, runSynchronous<get_data_path>},
      {"get_data_paths", {}, runSynchronous<get_data_paths>},
      {"set_data_paths", {"dbDir", "backupDir"}, runSynchronous<set_data_paths>},
      {"pick_folder", {}, runPickFolder},
      {"save_backup_file", {"filename", "data"}, runSynchronous<save_backup_file>},
      {"list_backup_files", {}, runSynchronous<list_backup_files>},
      {"load_backup_file", {"filename"}, runSynchronous<load_backup_file>},
      {"delete_backup_file", {"filename"}, runSynchronous<delete_backup_file>},
      {"save_report_file",
       {"defaultName", "dataB64", "filterName", "filterExt"},
       runSaveReportFile},
      {"accept_default_paths", {}, runSynchronous<accept_default_paths>},
      {"paths_configured", {}, runSynchronous<paths_configured>},
  };
  return table;
}

}  // namespace

void dispatchCommand(std::string_view name, const json& args, HostContext& context,
                     CommandReply reply) {
  const std::vector<Command>& table = commandTable();
  const auto command = std::find_if(table.begin(), table.end(),
                                    [&](const Command& entry) { return entry.name == name; });
  if (command == table.end()) {
    reply(Error{"command " + std::string(name) + " not found"});
    return;
  }

  Arguments values;
  for (const std::string_view key : command->keys) {
    // Non-object args, such as an array or null, are treated like a missing key, so the first
    // key's error is returned; a command with no keys accepts any args.
    const auto value = args.is_object() ? args.find(key) : args.end();
    if (!args.is_object() || value == args.end()) {
      reply(Error{"invalid args `" + std::string(key) + "` for command `" + std::string(name) +
                  "`: command " + std::string(name) + " missing required key " + std::string(key)});
      return;
    }
    if (!value->is_string()) {
      reply(Error{"invalid args `" + std::string(key) + "` for command `" + std::string(name) +
                  "`: expected a string, found " + value->type_name()});
      return;
    }
    values.push_back(value->get<std::string>());
  }

  command->run(context, values, std::move(reply));
}

std::vector<std::string_view> commandNames() {
  std::vector<std::string_view> names;
  for (const Command& command : commandTable()) names.push_back(command.name);
  return names;
}

void migrateLegacyData(const HostContext& context) { migrate_legacy_data(context); }

}  // namespace duzov
