/*
 * Answers WebKit's automation sessions. When the web context starts a session, the session is
 * named after the product with version 1.0.0. A handler is then attached that, for each view the
 * driver asks for, makes a page view on the shared context and content manager, gives it its own
 * window and loads the start address. The three pointers travel in one AutomationHost that
 * serveAutomation allocates and never frees.
 */
#include "automation.hpp"

#include <string>

#include "bridge/app_config.hpp"
#include "gtk_window.hpp"
#include "web_context.hpp"

namespace duzov::gtk {
namespace {

struct AutomationHost {
  WebKitWebContext* context;
  WebKitUserContentManager* content;
  const HostSetup* setup;
};

WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
  const auto* host = static_cast<const AutomationHost*>(data);
  WebKitWebView* view = createPageView(host->context, host->content, true);
  createPageWindow(host->setup->window, view);
  webkit_web_view_load_uri(view, host->setup->startAddress.c_str());
  return view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(app::kProductName).c_str());
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Every session gets the same AutomationHost.
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

}  // namespace

// `setup` is kept by address, so it must outlive every automation session.
void serveAutomation(WebKitWebContext* context, WebKitUserContentManager* content,
                     const HostSetup& setup) {
  // Lives as long as the program: the driver may ask for views until the process ends.
  auto* host = new AutomationHost{context, content, &setup};
  g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), host);
}

}  // namespace duzov::gtk
