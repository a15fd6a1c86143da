/*
 * Prints HTML documents and the window's page through WebKitGTK print operations, and shows GTK's
 * Unix print dialog to choose a printer. printDocument loads the HTML into a hidden view, and
 * onDocumentLoaded starts the print when loading finishes; printPage starts at once on the owner
 * window's view. Each job carries a heap RunningPrint through the signal handlers: onPrintFailed
 * records the reason, and onPrintFinished frees the job, releases its view and answers.
 * `documentViewBusy_` guards the kept document view, so a second document sent while it prints
 * gets a throwaway view.
 */
#include "gtk_printing.hpp"

#include <gtk/gtkunixprint.h>

#include <memory>
#include <string>
#include <utility>

#include "gtk_print_choice.hpp"

namespace duzov::gtk {
namespace {

// One print job on its way: the answer, the failure WebKit reports before "finished", and
// the document's view and window (none for the window's page), destroyed when it ends.
struct RunningPrint {
  PrintBackend::PrintAnswer answer;
  // Empty means success. onPrintFailed always writes a non-empty reason.
  std::string failure;
  GtkWidget* documentWindow = nullptr;  // destroyed at the end
  bool* viewBusy = nullptr;             // cleared at the end
};

void onPrintFailed(WebKitPrintOperation*, GError* error, gpointer data) {
  auto* running = static_cast<RunningPrint*>(data);
  running->failure = error != nullptr && error->message != nullptr && *error->message != '\0'
                         ? error->message
                         : "the printing system gave no reason";
}

void onPrintFinished(WebKitPrintOperation* operation, gpointer data) {
  std::unique_ptr<RunningPrint> running(static_cast<RunningPrint*>(data));
  // Disconnecting both handlers before the job is freed keeps any later signal from reaching freed
  // memory.
  g_signal_handlers_disconnect_by_data(operation, data);
  // Drops the reference that webkit_print_operation_new gave in startPrint.
  g_object_unref(operation);
  if (running->documentWindow != nullptr) gtk_widget_destroy(running->documentWindow);
  if (running->viewBusy != nullptr) *running->viewBusy = false;
  // The view is released before answering, so an answer that asks for another print finds the kept
  // view free.
  if (running->failure.empty()) {
    running->answer(Done{});
  } else {
    running->answer(Error{running->failure});
  }
}

// Starts the print of `view`'s page; `running` is answered and freed when it ends.
void startPrint(WebKitWebView* view, const PrinterChoice& printer, const PaperChoice& paper,
                RunningPrint* running) {
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  GtkPrintSettings* settings = printSettingsOf(printer);
  GtkPageSetup* setup = pageSetupOf(paper);
  webkit_print_operation_set_print_settings(operation, settings);
  webkit_print_operation_set_page_setup(operation, setup);
  // The operation keeps its own references, so only the local ones are dropped.
  g_object_unref(settings);
  g_object_unref(setup);
  g_signal_connect(operation, "failed", G_CALLBACK(onPrintFailed), running);
  g_signal_connect(operation, "finished", G_CALLBACK(onPrintFinished), running);
  webkit_print_operation_print(operation);
}

// What the load handler needs once the document has loaded. The printer and paper are copies
// because printing starts after printDocument has returned.
struct LoadingDocument {
  RunningPrint* running;
  PrinterChoice printer;
  PaperChoice paper;
};

void onDocumentLoaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  // load-changed also fires for started, redirected and committed loads. Only the finished load
  // starts the print.
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::unique_ptr<LoadingDocument> loading(static_cast<LoadingDocument*>(data));
  // Disconnected so that the next document loaded into the kept view does not reach this freed
  // record.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&onDocumentLoaded), data);
  startPrint(view, loading->printer, loading->paper, loading->running);
}

// The document view goes nowhere: a link or a redirect in a ticket opens nothing.
gboolean onDocumentNavigation(WebKitWebView*, WebKitPolicyDecision* decision,
                              WebKitPolicyDecisionType type, gpointer) {
  // Other decision types, such as responses, are left to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // A load started by code rather than by the user, such as load_html, counts as the document's
  // own and proceeds. Every other navigation is ignored.
  if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER &&
      !webkit_navigation_action_is_user_gesture(action)) {
    return FALSE;  // the document's own load
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

std::string dialogTitle(const PrinterDialogRequest& request) {
  const bool ticket = request.kind == PrintKind::ticket;
  // Four titles: choosing only or printing, each for a ticket or for the day summary.
  if (request.chooseOnly) {
    return ticket ? "Choose the ticket printer" : "Choose the day summary printer";
  }
  return ticket ? "Print the ticket — the printer is remembered for the next tickets"
                : "Print today's summary — the printer is remembered for the next time";
}

struct OpenDialog {
  PrintBackend::ChoiceAnswer answer;
};

void onDialogResponse(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<OpenDialog> open(static_cast<OpenDialog*>(data));
  std::optional<PrinterChoice> chosen;
  auto* printDialog = GTK_PRINT_UNIX_DIALOG(dialog);
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(printDialog);
  // A cancel, a closed dialog or no selected printer leaves `chosen` empty.
  if (response == GTK_RESPONSE_OK && printer != nullptr) {
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(printDialog);
    chosen = choiceOf(gtk_printer_get_name(printer), settings,
                      gtk_print_unix_dialog_get_page_setup(printDialog));
    // get_settings returns a new copy, released once choiceOf has copied from it.
    g_object_unref(settings);
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  open->answer(std::move(chosen));
}

}  // namespace

GtkPrinting::GtkPrinting(std::function<GtkWindow*()> owner) : owner_(std::move(owner)) {}

GtkPrinting::~GtkPrinting() {
  // Only the kept view is owned here. A throwaway view belongs to its RunningPrint and is
  // destroyed when that print finishes.
  if (documentWindow_ != nullptr) gtk_widget_destroy(documentWindow_);
  if (documents_ != nullptr) g_object_unref(documents_);
}

void GtkPrinting::choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) {
  GtkWidget* dialog = gtk_print_unix_dialog_new(dialogTitle(request).c_str(), owner_());
  auto* printDialog = GTK_PRINT_UNIX_DIALOG(dialog);
  // The paper, margins and orientation are chosen inside the dialog itself, which also offers PDF
  // output and copies.
  gtk_print_unix_dialog_set_embed_page_setup(printDialog, TRUE);
  gtk_print_unix_dialog_set_manual_capabilities(
      printDialog, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_GENERATE_PDF |
                                                     GTK_PRINT_CAPABILITY_COPIES));
  GtkPageSetup* setup = pageSetupOf(request.paper);
  gtk_print_unix_dialog_set_page_setup(printDialog, setup);
  g_object_unref(setup);
  GtkPrintSettings* settings =
      request.current ? printSettingsOf(*request.current) : gtk_print_settings_new();
  if (!request.current) {
    // "Print to File" would otherwise write into whatever folder the program started in.
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR,
                           documents != nullptr ? documents : g_get_home_dir());
  }
  gtk_print_unix_dialog_set_settings(printDialog, settings);
  g_object_unref(settings);
  // Choose-only dialogs relabel OK. The underscore marks the mnemonic letter, which use_underline
  // turns on.
  if (request.chooseOnly) {
    if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK)) {
      gtk_button_set_label(GTK_BUTTON(ok), "_Choose");
      gtk_button_set_use_underline(GTK_BUTTON(ok), TRUE);
    }
  }
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(onDialogResponse),
                   new OpenDialog{std::move(answer)});
  gtk_widget_show(dialog);
}

namespace {

// A view of the document context, never shown, laid out at the roll's width.
GtkWidget* documentWindow(WebKitWebContext* context) {
  // Scripts and developer tools are off, and rendering stays in software for this hidden view.
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-javascript", FALSE, "enable-developer-extras", FALSE, nullptr);
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  g_object_unref(settings);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDocumentNavigation), nullptr);
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), 192, 600);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Shown so that the view is realised and laid out, although an offscreen window never appears on
  // screen.
  gtk_widget_show_all(window);
  return window;
}

}  // namespace

void GtkPrinting::printDocument(const std::string& document, const PrinterChoice& printer,
                                const PaperChoice& paper, PrintAnswer answer) {
  // Created with the first document and reused for every later one until this object is destroyed.
  if (documents_ == nullptr) documents_ = webkit_web_context_new_ephemeral();
  auto* running = new RunningPrint{std::move(answer), {}, nullptr, nullptr};
  GtkWidget* window = nullptr;
  // Example: a second document sent while the first prints finds the flag set and gets a new
  // window, which its RunningPrint destroys at the end.
  if (!documentViewBusy_) {
    if (documentWindow_ == nullptr) documentWindow_ = documentWindow(documents_);
    window = documentWindow_;
    documentViewBusy_ = true;
    running->viewBusy = &documentViewBusy_;
  } else {
    window = documentWindow(documents_);
    running->documentWindow = window;
  }
  auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
  auto* loading = new LoadingDocument{running, printer, paper};
  g_signal_connect(view, "load-changed", G_CALLBACK(onDocumentLoaded), loading);
  webkit_web_view_load_html(view, document.c_str(), "about:blank");
}

void GtkPrinting::printPage(const PrinterChoice& printer, const PaperChoice& paper,
                            PrintAnswer answer) {
  GtkWindow* window = owner_();
  GtkWidget* child = window != nullptr ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
  // The page prints only if the owner window directly holds a web view. Otherwise the answer fails
  // at once and no job is made.
  if (child == nullptr || !WEBKIT_IS_WEB_VIEW(child)) {
    answer(Error{"the program's window shows no page to print"});
    return;
  }
  auto* running = new RunningPrint{std::move(answer), {}, nullptr};
  startPrint(WEBKIT_WEB_VIEW(child), printer, paper, running);
}

}  // namespace duzov::gtk
