/*
 * Builds the WebKit context and the page views that run on it. createWebContext stores web data
 * and cache under the folders named by the HostSetup, turns on the sandbox, registers the app
 * scheme and allows automation only when the setup asks for it. createPageView then creates a view
 * on that context with the bridge's content manager and restrictive settings, keeps the view on
 * the pages, and logs a debug line when each load finishes. Because a view needs a context,
 * createWebContext must be called first.
 */
#include "web_context.hpp"

#include "navigation.hpp"
#include "webkit_scheme.hpp"

namespace duzov::gtk {

WebKitWebContext* createWebContext(const HostSetup& setup) {
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", setup.webDataDir.c_str(),
                                      "base-cache-directory", setup.webCacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  // The context holds its own reference to the data manager, so only this function's reference is
  // dropped here.
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The scheme is registered before any view exists, so the first page load can already be served.
  registerPageScheme(context);
  webkit_web_context_set_automation_allowed(context, setup.automation ? TRUE : FALSE);
  return context;
}

WebKitWebView* createPageView(WebKitWebContext* context, WebKitUserContentManager* content,
                              bool controlledByAutomation) {
  // Settings turn off the web inspector, console output to stdout, clipboard access from script
  // and swipe navigation.
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "enable-write-console-messages-to-stdout", FALSE,
      "javascript-can-access-clipboard", FALSE, "enable-back-forward-navigation-gestures", FALSE,
      nullptr);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", controlledByAutomation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  keepViewOnPages(view);
  // Shown only with G_MESSAGES_DEBUG=zuvo-duzov; the start-up benchmark waits for it.
  g_signal_connect(view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView* loaded, WebKitLoadEvent event, gpointer) {
                     // Only a finished load is logged; the earlier load events are ignored.
                     if (event == WEBKIT_LOAD_FINISHED) {
                       g_debug("page loaded %s", webkit_web_view_get_uri(loaded));
                     }
                   }),
                   nullptr);
  return view;
}

}  // namespace duzov::gtk
