/*
 * Reads the page's posted JSON text into a command name and its argument value, and shapes the two
 * reply texts that go back. Parsing runs without exceptions, so malformed text, a non-object or a
 * missing or non-text command each become an error text for the page.
 */
#include "bridge/bridge_message.hpp"

#include "base/utf8_text.hpp"

namespace duzov {

Result<BridgeMessage> decodeBridgeMessage(std::string_view text) {
  json message = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) {
    return Error{
        "The host cannot read the command message: it is not JSON text (an argument may be no "
        "plain value, or a text may hold half of a character)"};
  }
  const auto command = message.is_object() ? message.find("command") : message.end();
  if (!message.is_object() || command == message.end() || !command->is_string()) {
    return Error{"The host cannot read the command message: it names no command"};
  }
  BridgeMessage decoded{command->get<std::string>(), json::object()};
  if (const auto args = message.find("args"); args != message.end()) {
    decoded.args = std::move(*args);
  }
  return decoded;
}

std::string replyValueText(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string replyErrorText(std::string_view error) {
  std::string text = toUtf8Lossy(error);
  // The search resumes at the replacement, whose bytes hold no NUL, so each NUL is replaced
  // exactly once and the loop ends.
  for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at)) {
    text.replace(at, 1, "\xEF\xBF\xBD");
  }
  return text;
}

}  // namespace duzov
