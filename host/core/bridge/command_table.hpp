#pragma once

// The closed table of the bridge commands (the fourteen file and folder commands and the
// record commands) and the dispatcher that the platform's bridge calls for every message from
// the page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// Where a command runs.
enum class CommandLane {
  // On the caller's (main) thread, as soon as it comes. Quick commands reply before dispatch
  // returns; a command with a dialog replies once the person has answered it (dialogs take
  // their turns in the platform's Dialogs and PrintBackend, never in the caller), a print
  // once the printing system has taken the job.
  main,
  // On the database thread, in arrival order; the reply comes later through MainThread.
  database,
  // Behind the record commands before it, then on the backup thread; replies like database.
  backup,
};

// Runs the command `name` with the argument object `args` (the page's object of named
// strings). `reply` is called exactly once: with the command's JSON result, or with an
// error text (unknown name, missing or non-string argument, or the command's own error).
// An unknown name or a missing or non-text argument is answered at once, whatever the lane.
void dispatchCommand(std::string_view name, const json& args, HostContext& context,
                     CommandReply reply);

// The lane of the named command; main for an unknown name (answered at once).
CommandLane commandLane(std::string_view name);

// The names of the table, in table order.
std::vector<std::string_view> commandNames();

// The table as the pages' copy of it holds it (pages/src/platform/hostCommandTable.ts), in table
// order: [{"name": ..., "lane": "main" | "database" | "backup", "args": [keys in call order]}].
// host/tools/command_list.cpp writes that copy; a host test checks it against this.
json commandListJson();

}  // namespace duzov
