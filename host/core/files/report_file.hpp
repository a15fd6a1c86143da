#pragma once

// Saving a report document that the pages built, through the native Save dialog.

#include <functional>
#include <string>

#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// Replies true when the file was written, false when the user cancelled the dialog. Invalid
// Base64 is answered at once, before any dialog opens.
void save_report_file(const HostContext& context, const std::string& defaultName,
                      const std::string& dataB64, const std::string& filterName,
                      const std::string& filterExt, CommandReply reply);

}  // namespace duzov
