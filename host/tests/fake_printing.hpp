#pragma once

// A print back end that answers at once and remembers what it was asked: the dialog's
// requests and the prints with their document, printer and paper.

#include <optional>
#include <string>
#include <vector>

#include "printing/print_backend.hpp"

namespace duzov::testing {

class FakePrinting : public PrintBackend {
 public:
  struct Print {
    std::optional<std::string> document;  // none for the window's page
    PrinterChoice printer;
    PaperChoice paper;
  };

  // What the dialog answers; none is a cancel.
  std::optional<PrinterChoice> dialogAnswer;
  // What the printer answers.
  Status printAnswer = Done{};

  std::vector<PrinterDialogRequest> dialogs;
  std::vector<Print> prints;

  void choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) override {
    dialogs.push_back(request);
    answer(dialogAnswer);
  }
  void printDocument(const std::string& document, const PrinterChoice& printer,
                     const PaperChoice& paper, PrintAnswer answer) override {
    prints.push_back({document, printer, paper});
    answer(printAnswer);
  }
  void printPage(const PrinterChoice& printer, const PaperChoice& paper,
                 PrintAnswer answer) override {
    prints.push_back({std::nullopt, printer, paper});
    answer(printAnswer);
  }
};

}  // namespace duzov::testing
