#include "bridge.hpp"

#include <memory>
#include <utility>

#include "bridge/bridge_message.hpp"
#include "keys/key_commands.hpp"
#include "navigation.hpp"

namespace duzov::gtk {
namespace {

constexpr const char* kHandlerName = "duzovHost";

// Runs at document start in the top frame, before any page script. The handler is taken
// once, so a page cannot redirect later calls, and WebKit's Error becomes the plain text
// the pages expect. Results come as JSON text and are parsed here: WebKit carries one
// string far faster than the same value as objects (a page of rows is thousands of them).
constexpr const char* kBridgeScript = R"js((() => {
  "use strict";
  const handler = window.webkit.messageHandlers.duzovHost;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const textOf = (error) => (error instanceof Error ? error.message : String(error));
  Object.defineProperty(window, "__DUZOV_HOST__", {
    value: Object.freeze({
      invoke(command, args) {
        return post({ command: String(command), args: args === undefined ? {} : args }).then(
          (reply) => parse(reply),
          (error) => {
            throw textOf(error);
          },
        );
      },
    }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();)js";

}  // namespace

CommandBridge::CommandBridge(HostContext& context) : context_(context) {}

void CommandBridge::install(WebKitUserContentManager* manager) {
  WebKitUserScript* script =
      webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  g_signal_connect(manager, "script-message-with-reply-received::duzovHost",
                   G_CALLBACK(&CommandBridge::onMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         nullptr);
}

gboolean CommandBridge::onMessage(WebKitUserContentManager*, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer self) {
  char* text = jsc_value_to_json(value, 0);
  Result<BridgeMessage> decoded = decodeBridgeMessage(text != nullptr ? text : "");
  g_free(text);
  if (!decoded) {
    webkit_script_message_reply_return_error_message(reply,
                                                     replyErrorText(decoded.error()).c_str());
    return TRUE;
  }
  g_debug("command %s", decoded.value().command.c_str());
  if (handsOutTheKey(decoded.value().command) && !everyViewOnPages()) {
    g_warning("command %s refused: a page view shows another page",
              decoded.value().command.c_str());
    webkit_script_message_reply_return_error_message(reply, kKeyOnlyForOwnPages);
    return TRUE;
  }
  static_cast<CommandBridge*>(self)->dispatch(
      Message{std::move(decoded.value().command), std::move(decoded.value().args),
              JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))),
              webkit_script_message_reply_ref(reply)});
  return TRUE;
}

// Every message goes to its command at once. The reply may come at once, or later from the
// main context (a record thread's reply through MainThread, a dialog's answer, a print job's
// end); whichever way, the message is answered and released once. A command that lets go of
// its reply without calling it still gets the page an answer: an error naming it.
void CommandBridge::dispatch(Message message) {
  std::shared_ptr<Message> pending(new Message(std::move(message)), [](Message* dropped) {
    if (dropped->reply == nullptr) {
      delete dropped;
      return;
    }
    // The last holder may be a worker thread; WebKit is answered from the main context.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Message> unanswered(static_cast<Message*>(data));
          g_warning("command %s ended without an answer", unanswered->command.c_str());
          answer(*unanswered, Error{"The program ended the command " + unanswered->command +
                                    " without an answer. Try again; if it happens again, "
                                    "restart ZUVO Duzov."});
          release(*unanswered);
          return G_SOURCE_REMOVE;
        },
        dropped, nullptr);
  });
  const std::string command = pending->command;
  dispatchCommand(command, pending->args, context_, [pending](const Result<json>& result) {
    if (pending->reply == nullptr) {
      g_warning("command %s answered twice; the second answer was dropped",
                pending->command.c_str());
      return;
    }
    answer(*pending, result);
    release(*pending);
  });
}

void CommandBridge::answer(const Message& message, const Result<json>& result) {
  if (!result.ok()) {
    webkit_script_message_reply_return_error_message(message.reply,
                                                     replyErrorText(result.error()).c_str());
    return;
  }
  const std::string text = replyValueText(result.value());
  JSCValue* value = jsc_value_new_string(message.script, text.c_str());
  webkit_script_message_reply_return_value(message.reply, value);
  g_object_unref(value);
}

void CommandBridge::release(Message& message) {
  if (message.reply != nullptr) webkit_script_message_reply_unref(message.reply);
  if (message.script != nullptr) g_object_unref(message.script);
  message.reply = nullptr;
  message.script = nullptr;
}

}  // namespace duzov::gtk
