#pragma once

// The command bridge: a page script defining window.__DUZOV_HOST__, and the handler that
// hands every message to its command as it arrives and answers it exactly once. Quick
// commands answer at once; record and backup commands queue on their own threads; dialogs
// take turns among themselves (dialog_turns.hpp). Nothing here waits on anything, so no
// command, open dialog or print job can keep another message from its answer.

#include <webkit2/webkit2.h>

#include <string>

#include "bridge/command_table.hpp"
#include "bridge/platform.hpp"

namespace duzov::gtk {

class CommandBridge {
 public:
  explicit CommandBridge(HostContext& context);
  ~CommandBridge() = default;
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // Adds the page script and the message handler to `manager`, which every page view shares.
  void install(WebKitUserContentManager* manager);

 private:
  struct Message {
    std::string command;
    json args;
    JSCContext* script;  // the sending page's script context, for the reply value
    WebKitScriptMessageReply* reply;
  };

  static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer self);
  void dispatch(Message message);
  static void answer(const Message& message, const Result<json>& result);
  static void release(Message& message);

  HostContext& context_;
};

}  // namespace duzov::gtk
