#pragma once

// The messages between the page script and the host: each call comes as the JSON text of
// {"command": text, "args": value}, as the script posts it, and its reply goes back as one text.
// Kept apart from GTK, so that the reading is tested and fuzzed without a window.

#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"

namespace duzov {

struct BridgeMessage {
  std::string command;
  json args;  // what the page passed; an empty object when it passed nothing
};

// The command name and its arguments, or an error text for the page when the text is not a
// JSON object with a text "command".
Result<BridgeMessage> decodeBridgeMessage(std::string_view text);

// The JSON text of a command's value, which the page script parses; bytes that are not UTF-8
// become U+FFFD.
std::string replyValueText(const json& value);

// An error as the page receives it: UTF-8 text in which a NUL, which would end the text early on
// its way to the page, shows as U+FFFD.
std::string replyErrorText(std::string_view error);

}  // namespace duzov
