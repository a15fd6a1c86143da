#pragma once

// The printer choices of printer_choice.hpp in GTK's terms, and back.

#include <gtk/gtk.h>

#include "printing/printer_choice.hpp"

namespace duzov::gtk {

// A new GtkPrintSettings holding the choice's settings and naming its printer.
GtkPrintSettings* printSettingsOf(const PrinterChoice& choice);

// A new GtkPageSetup of the paper, its margins and orientation.
GtkPageSetup* pageSetupOf(const PaperChoice& paper);

// What a print dialog answered: `printer` with its `settings` and `setup`.
PrinterChoice choiceOf(const char* printer, GtkPrintSettings* settings, GtkPageSetup* setup);

}  // namespace duzov::gtk
