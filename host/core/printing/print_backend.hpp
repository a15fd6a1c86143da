#pragma once

// The machine's printing, behind a small interface so that the print commands run under
// tests without a display.

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "printing/printer_choice.hpp"

namespace duzov {

struct PrinterDialogRequest {
  PrintKind kind;
  // The printer to select when the dialog opens; none selects the system's default.
  std::optional<PrinterChoice> current;
  // The paper the dialog shows first.
  PaperChoice paper;
  // True when the dialog only chooses (the admin console's "Change…"); false when what is
  // chosen prints at once.
  bool chooseOnly = false;
};

class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  using ChoiceAnswer = std::function<void(std::optional<PrinterChoice>)>;
  using PrintAnswer = std::function<void(Status)>;

  // Shows the print dialog; answers with what the operator picked, or none when cancelled.
  // Answers exactly once, from the event loop.
  virtual void choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) = 0;

  // Prints `document` (a whole HTML document; scripts in it do not run) on `printer` with
  // `paper`, without a dialog. Answers exactly once: when the printing system has taken the
  // whole job (ok), or with the reason it failed. Nothing is tried again.
  virtual void printDocument(const std::string& document, const PrinterChoice& printer,
                             const PaperChoice& paper, PrintAnswer answer) = 0;

  // Prints the page shown in the program's window (with its print style) the same way.
  virtual void printPage(const PrinterChoice& printer, const PaperChoice& paper,
                         PrintAnswer answer) = 0;
};

}  // namespace duzov
