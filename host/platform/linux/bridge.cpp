#include "bridge.hpp"

#include <utility>

#include "bridge_message.hpp"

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

CommandBridge::~CommandBridge() {
  if (resumeSource_ != 0) g_source_remove(resumeSource_);
  for (auto& message : waiting_) release(message);
}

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
  static_cast<CommandBridge*>(self)->enqueue(
      Message{std::move(decoded.value().command), std::move(decoded.value().args),
              JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))),
              webkit_script_message_reply_ref(reply)});
  return TRUE;
}

void CommandBridge::enqueue(Message message) {
  if (commandLane(message.command) != CommandLane::main) {
    dispatchToLane(std::move(message));
    return;
  }
  waiting_.push_back(std::move(message));
  dispatchWaiting();
}

// The reply comes later from the main context (MainThread), never from the lane's thread.
void CommandBridge::dispatchToLane(Message message) {
  auto pending = std::make_shared<Message>(std::move(message));
  dispatchCommand(pending->command, pending->args, context_, [pending](const Result<json>& result) {
    answer(*pending, result);
    release(*pending);
  });
}

// A command that answers later (a dialog) leaves commandRunning_ set; its answer resumes
// the queue from the event loop, so that the next command never runs inside the dialog's
// own callback.
void CommandBridge::dispatchWaiting() {
  if (dispatching_) return;
  dispatching_ = true;
  while (!commandRunning_ && !waiting_.empty()) {
    auto message = std::make_shared<Message>(std::move(waiting_.front()));
    waiting_.pop_front();
    commandRunning_ = true;
    dispatchCommand(message->command, message->args, context_,
                    [this, message](const Result<json>& result) {
                      answer(*message, result);
                      release(*message);
                      commandRunning_ = false;
                      if (!dispatching_ && !waiting_.empty() && resumeSource_ == 0) {
                        resumeSource_ = g_idle_add(
                            [](gpointer self) -> gboolean {
                              auto* bridge = static_cast<CommandBridge*>(self);
                              bridge->resumeSource_ = 0;
                              bridge->dispatchWaiting();
                              return G_SOURCE_REMOVE;
                            },
                            this);
                      }
                    });
  }
  dispatching_ = false;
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
