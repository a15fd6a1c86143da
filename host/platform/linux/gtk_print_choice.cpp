/*
 * Converts the program's printer and paper choices into GTK print settings and page setups, and
 * back again from what a print dialog returned. printSettingsOf and pageSetupOf return new objects
 * that the caller must unref. choiceOf copies every setting, plus the paper's sizes and margins in
 * millimetres, into plain values.
 */
#include "gtk_print_choice.hpp"

#include <string>

namespace duzov::gtk {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// A null or empty C string yields `fallback`, so textOr("", "custom") gives "custom".
std::string textOr(const char* text, const std::string& fallback) {
  return text != nullptr && *text != '\0' ? std::string(text) : fallback;
}

}  // namespace

GtkPrintSettings* printSettingsOf(const PrinterChoice& choice) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  for (const auto& [key, value] : choice.settings) {
    gtk_print_settings_set(settings, key.c_str(), value.c_str());
  }
  // Set after the loop so that the chosen printer wins over any "printer" key copied from the
  // settings.
  gtk_print_settings_set_printer(settings, choice.printer.c_str());
  return settings;
}

GtkPageSetup* pageSetupOf(const PaperChoice& paper) {
  const std::string display = textOr(paper.displayName.c_str(), paper.name);
  // A paper the printer's driver named keeps that name, so the driver picks its own tray.
  GtkPaperSize* size = paper.ppdName.empty()
                           ? gtk_paper_size_new_custom(paper.name.c_str(), display.c_str(),
                                                       paper.widthMm, paper.heightMm, GTK_UNIT_MM)
                           : gtk_paper_size_new_from_ppd(paper.ppdName.c_str(), display.c_str(),
                                                         paper.widthMm * kPointsPerMm,
                                                         paper.heightMm * kPointsPerMm);
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_paper_size(setup, size);
  // The page setup keeps its own copy of the size, so this one is freed.
  gtk_paper_size_free(size);
  gtk_page_setup_set_orientation(
      setup, paper.landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(setup, paper.topMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, paper.bottomMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, paper.leftMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, paper.rightMm, GTK_UNIT_MM);
  return setup;
}

PrinterChoice choiceOf(const char* printer, GtkPrintSettings* settings, GtkPageSetup* setup) {
  PrinterChoice choice;
  // The printer name the dialog passed comes first, then the one in the settings, else an empty
  // string.
  choice.printer = textOr(printer, textOr(gtk_print_settings_get_printer(settings), ""));
  gtk_print_settings_foreach(
      settings,
      +[](const gchar* key, const gchar* value, gpointer data) {
        static_cast<PrinterChoice*>(data)->settings.emplace(key, value);
      },
      &choice);
  // Overwriting the copied "printer" key keeps the settings map in step with choice.printer.
  choice.settings["printer"] = choice.printer;

  GtkPaperSize* size = gtk_page_setup_get_paper_size(setup);
  PaperChoice& paper = choice.paper;
  paper.name = textOr(gtk_paper_size_get_name(size), "custom");
  paper.displayName = textOr(gtk_paper_size_get_display_name(size), paper.name);
  paper.ppdName = textOr(gtk_paper_size_get_ppd_name(size), "");
  paper.widthMm = gtk_paper_size_get_width(size, GTK_UNIT_MM);
  paper.heightMm = gtk_paper_size_get_height(size, GTK_UNIT_MM);
  paper.topMm = gtk_page_setup_get_top_margin(setup, GTK_UNIT_MM);
  paper.bottomMm = gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_MM);
  paper.leftMm = gtk_page_setup_get_left_margin(setup, GTK_UNIT_MM);
  paper.rightMm = gtk_page_setup_get_right_margin(setup, GTK_UNIT_MM);
  paper.landscape = gtk_page_setup_get_orientation(setup) == GTK_PAGE_ORIENTATION_LANDSCAPE;
  return choice;
}

}  // namespace duzov::gtk
