#pragma once

// The closed table of the fourteen bridge commands and the dispatcher that the
// platform's bridge calls for every message from the page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform.hpp"
#include "result.hpp"

namespace duzov {

using json = nlohmann::ordered_json;
using CommandReply = std::function<void(Result<json>)>;

// Runs the command `name` with the argument object `args` (the page's object of named
// strings). `reply` is called exactly once: with the command's JSON result, or with an
// error text (unknown name, missing or non-string argument, or the command's own error).
// Synchronous commands reply before dispatch returns; the two dialog commands reply when
// the user closes the dialog. The caller must not dispatch the next message before the
// reply of the previous one has come (commands run one at a time, in arrival order).
void dispatchCommand(std::string_view name, const json& args, HostContext& context,
                     CommandReply reply);

// The names of the table, in table order.
std::vector<std::string_view> commandNames();

// The start-up step that copies older database and identifier files; never fails.
void migrateLegacyData(const HostContext& context);

}  // namespace duzov
