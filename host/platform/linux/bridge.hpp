#pragma once

// The command bridge: a page script defining window.__DUZOV_HOST__, and the handler that
// runs the page's main-lane commands one at a time, in the order they arrive. Record and
// backup commands go straight to their own lanes (each keeps its own arrival order), so a
// long backup never holds up a ticket's write and an open dialog never holds up the records.

#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <string>

#include "command_table.hpp"
#include "platform.hpp"

namespace duzov::gtk {

class CommandBridge {
 public:
  explicit CommandBridge(HostContext& context);
  ~CommandBridge();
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
  void enqueue(Message message);
  void dispatchToLane(Message message);
  void dispatchWaiting();
  static void answer(const Message& message, const Result<json>& result);
  static void release(Message& message);

  HostContext& context_;
  std::deque<Message> waiting_;
  bool commandRunning_ = false;
  bool dispatching_ = false;
  guint resumeSource_ = 0;
};

}  // namespace duzov::gtk
