#pragma once

// The bridge commands that read and change the folder choice.

#include <string>

#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"

namespace duzov {

Result<json> paths_configured(const HostContext& context);
Result<json> get_data_path(const HostContext& context);
Result<json> get_data_paths(const HostContext& context);
Result<json> set_data_paths(const HostContext& context, const std::string& dbDir,
                            const std::string& backupDir);
Result<json> accept_default_paths(const HostContext& context);

// Replies with the chosen folder's text, or null when the user cancels; never fails.
void pick_folder(const HostContext& context, CommandReply reply);

}  // namespace duzov
