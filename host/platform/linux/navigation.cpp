#include "navigation.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "webkit_scheme.hpp"

namespace duzov::gtk {
namespace {

bool isOnPages(const char* uri) {
  return uri != nullptr && std::string(uri).starts_with(pageAddress(""));
}

bool hasScheme(const char* uri, const char* scheme) {
  char* found = g_uri_parse_scheme(uri != nullptr ? uri : "");
  const bool same = found != nullptr && g_ascii_strcasecmp(found, scheme) == 0;
  g_free(found);
  return same;
}

// What the system may open for a clicked link: web pages, mail and telephone numbers.
bool isForTheSystem(const char* uri) {
  return hasScheme(uri, "https") || hasScheme(uri, "http") || hasScheme(uri, "mailto") ||
         hasScheme(uri, "tel");
}

void openOutside(WebKitWebView* view, const char* uri) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* window = GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
  // Without a handler for the link nothing happens, as in a browser; the host shows no messages.
  gtk_show_uri_on_window(window, uri, GDK_CURRENT_TIME, nullptr);
}

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool clicked =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  // A file dropped on the window would be opened in place of the app.
  if (hasScheme(uri, "file")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (clicked && !isOnPages(uri)) {
    if (isForTheSystem(uri)) openOutside(view, uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // One window only: a page of the app asked for in a new window opens nowhere.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

std::vector<WebKitWebView*>& keptViews() {
  static std::vector<WebKitWebView*> views;
  return views;
}

}  // namespace

void keepViewOnPages(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  gtk_drag_dest_unset(GTK_WIDGET(view));
  keptViews().push_back(view);
  g_object_weak_ref(
      G_OBJECT(view),
      +[](gpointer, GObject* gone) {
        std::erase(keptViews(), reinterpret_cast<WebKitWebView*>(gone));
      },
      nullptr);
}

bool everyViewOnPages() {
  const auto& views = keptViews();
  return std::all_of(views.begin(), views.end(),
                     [](WebKitWebView* view) { return isOnPages(webkit_web_view_get_uri(view)); });
}

}  // namespace duzov::gtk
