#pragma once

// Printing from the window with WebKitGTK's print operation on the chosen printer, without
// a dialog: a ticket document in a web view of its own (no scripts, no storage, never
// shown), or the window's page. GTK's print dialog is shown only to choose the printer.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "printing/print_backend.hpp"

namespace duzov::gtk {

class GtkPrinting final : public PrintBackend {
 public:
  // `owner` gives the window whose page prints, and which the dialog belongs to.
  explicit GtkPrinting(std::function<GtkWindow*()> owner);
  ~GtkPrinting() override;
  GtkPrinting(const GtkPrinting&) = delete;
  GtkPrinting& operator=(const GtkPrinting&) = delete;

  void choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) override;
  void printDocument(const std::string& document, const PrinterChoice& printer,
                     const PaperChoice& paper, PrintAnswer answer) override;
  void printPage(const PrinterChoice& printer, const PaperChoice& paper,
                 PrintAnswer answer) override;

 private:
  std::function<GtkWindow*()> owner_;
  // The documents' own context: ephemeral, so nothing of a ticket is kept on the disk.
  WebKitWebContext* documents_ = nullptr;
  // The view that prints one document after another, kept so that its web process is
  // started once; a document asked for while it prints gets a view of its own.
  GtkWidget* documentWindow_ = nullptr;
  bool documentViewBusy_ = false;
};

}  // namespace duzov::gtk
