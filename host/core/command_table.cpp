#include "command_table.hpp"

#include <algorithm>

#include "backup_files.hpp"
#include "database_file.hpp"
#include "device_id.hpp"
#include "folder_commands.hpp"
#include "legacy_migration.hpp"
#include "report_file.hpp"

namespace duzov {

namespace {

using Arguments = std::vector<std::string>;

struct Command {
  std::string_view name;
  std::vector<std::string_view> keys;  // bridge keys, in the order the function takes them
  void (*run)(const HostContext&, const Arguments&, CommandReply);
};

// The closed table: the pages cannot add commands.
const std::vector<Command>& commandTable() {
  static const std::vector<Command> table{
      {"save_db",
       {"data"},
       [](const HostContext& c, const Arguments& a, CommandReply r) { r(save_db(c, a[0])); }},
      {"load_db",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(load_db(c)); }},
      {"get_machine_id",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(get_machine_id(c)); }},
      {"get_data_path",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(get_data_path(c)); }},
      {"get_data_paths",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(get_data_paths(c)); }},
      {"set_data_paths",
       {"dbDir", "backupDir"},
       [](const HostContext& c, const Arguments& a, CommandReply r) {
         r(set_data_paths(c, a[0], a[1]));
       }},
      {"pick_folder",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) {
         pick_folder(c, std::move(r));
       }},
      {"save_backup_file",
       {"filename", "data"},
       [](const HostContext& c, const Arguments& a, CommandReply r) {
         r(save_backup_file(c, a[0], a[1]));
       }},
      {"list_backup_files",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(list_backup_files(c)); }},
      {"load_backup_file",
       {"filename"},
       [](const HostContext& c, const Arguments& a, CommandReply r) {
         r(load_backup_file(c, a[0]));
       }},
      {"delete_backup_file",
       {"filename"},
       [](const HostContext& c, const Arguments& a, CommandReply r) {
         r(delete_backup_file(c, a[0]));
       }},
      {"save_report_file",
       {"defaultName", "dataB64", "filterName", "filterExt"},
       [](const HostContext& c, const Arguments& a, CommandReply r) {
         save_report_file(c, a[0], a[1], a[2], a[3], std::move(r));
       }},
      {"accept_default_paths",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(accept_default_paths(c)); }},
      {"paths_configured",
       {},
       [](const HostContext& c, const Arguments&, CommandReply r) { r(paths_configured(c)); }},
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
