/*
 * Implements the printing bridge commands on top of the host's PrintBackend and the saved printer
 * choices. Each command checks its arguments in a fixed order and replies with the first failure.
 * print_document and print_page then hand printChosen a function that prints on a given printer
 * and paper. printChosen either prints at once on the saved choice or opens the dialog, saves what
 * it picks and prints. printOn fits the paper to the content length and turns the backend's Status
 * into the reply.
 */
#include "printing/print_commands.hpp"

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "printing/print_backend.hpp"
#include "printing/printer_choice.hpp"

namespace duzov {

namespace {

Result<PrintKind> kindArgument(const std::string& kind) {
  if (const std::optional<PrintKind> named = printKindNamed(kind)) return *named;
  return Error{"kind must be \"ticket\" or \"summary\", not \"" + kind + "\""};
}

// An empty text is no length; anything but a plain decimal number is refused.
Result<std::optional<double>> lengthArgument(const std::string& text) {
  if (text.empty()) return std::optional<double>{};
  double value = 0;
  // from_chars must consume the whole text: "12.5" is accepted, while "12mm" stops early and is
  // refused.
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The negated comparison also refuses NaN, since NaN > 0 is false, and "0" and "-3" fail the
  // same way. An infinite value passes here, and paperForPrint then falls back to the standard
  // roll page.
  if (problem != std::errc{} || end != text.data() + text.size() || !(value > 0)) {
    return Error{"lengthMm must be a positive number of millimetres, not \"" + text + "\""};
  }
  return std::optional<double>{value};
}

Result<PrintBackend*> backendOf(const HostContext& context) {
  if (context.printing == nullptr) return Error{"Printing is not available in this host"};
  return context.printing;
}

json choiceSummary(const std::optional<PrinterChoice>& choice) {
  if (!choice) return nullptr;
  return json{{"printer", choice->printer}, {"paper", choice->paper.displayName}};
}

// 8 × 1024 × 1024 = 8,388,608 bytes is the largest document accepted.
constexpr std::size_t kLargestDocument = std::size_t{8} * 1024 * 1024;

// Prints on a printer with a paper, answering as the command replies.
using PrintWith =
    std::function<void(const PrinterChoice&, const PaperChoice&, PrintBackend::PrintAnswer)>;

void printOn(const PrintWith& print, const PrinterChoice& choice, std::optional<double> lengthMm,
             std::string warning, CommandReply reply) {
  // The printer's name, the warning and the reply are captured by value because the answer may run
  // after this call has returned.
  print(choice, paperForPrint(choice.paper, lengthMm),
        [printer = choice.printer, warning = std::move(warning),
         reply = std::move(reply)](const Status& printed) {
          if (!printed) {
            reply(Error{"The printer \"" + printer + "\" did not print: " + printed.error()});
            return;
          }
          json answer{{"printed", true}, {"printer", printer}};
          // The warning is set only when the dialog's pick could not be saved, and it rides along
          // with a successful print.
          if (!warning.empty()) answer["warning"] = warning;
          reply(std::move(answer));
        });
}

void printChosen(const HostContext& context, PrintBackend& backend, PrintKind kind,
                 bool dialogFirst, std::optional<double> lengthMm, PrintWith print,
                 CommandReply reply) {
  const std::optional<PrinterChoice> saved = readPrinterChoices(context).of(kind);
  // With a saved printer and "saved", no dialog opens and nothing is written, so no warning is
  // possible.
  if (saved && !dialogFirst) {
    printOn(print, *saved, lengthMm, {}, std::move(reply));
    return;
  }
  // The dialog opens on the saved printer and paper when there is one, else on the system default
  // with the roll paper of the kind.
  const PrinterDialogRequest request{kind, saved, saved ? saved->paper : rollPaper(kind), false};
  // The context is captured by reference, so it must outlive the dialog's answer.
  backend.choosePrinter(request, [&context, kind, lengthMm, print = std::move(print),
                                  reply = std::move(reply)](
                                     std::optional<PrinterChoice> chosen) mutable {
    if (!chosen) {
      reply(json{{"printed", false}, {"cancelled", true}});
      return;
    }
    // The file is read again when the answer comes, so the other kind's choice is taken as it
    // stands then, not as it stood when the dialog opened.
    PrinterChoices choices = readPrinterChoices(context);
    choices.of(kind) = *chosen;
    const Status written = writePrinterChoices(context, choices);
    // A failed save does not stop the print: its error becomes the reply's warning.
    printOn(print, *chosen, lengthMm, written ? std::string() : written.error(), std::move(reply));
  });
}

Result<bool> chooseArgument(const std::string& choose) {
  if (choose == "saved") return false;
  if (choose == "dialog") return true;
  return Error{"choose must be \"saved\" or \"dialog\", not \"" + choose + "\""};
}

}  // namespace

void print_document(const HostContext& context, const std::string& kind,
                    const std::string& document, const std::string& choose,
                    const std::string& lengthMm, CommandReply reply) {
  const Result<PrintKind> printKind = kindArgument(kind);
  if (!printKind) return reply(Error{printKind.error()});
  if (document.empty() || document.size() > kLargestDocument) {
    return reply(Error{"document must be an HTML document of 1 byte to 8 MiB, not " +
                       std::to_string(document.size()) + " bytes"});
  }
  const Result<bool> dialogFirst = chooseArgument(choose);
  if (!dialogFirst) return reply(Error{dialogFirst.error()});
  const Result<std::optional<double>> length = lengthArgument(lengthMm);
  if (!length) return reply(Error{length.error()});
  const Result<PrintBackend*> found = backendOf(context);
  if (!found) return reply(Error{found.error()});
  PrintBackend* backend = found.value();
  printChosen(
      context, *backend, printKind.value(), dialogFirst.value(), length.value(),
      [backend, document](const PrinterChoice& printer, const PaperChoice& paper,
                          PrintBackend::PrintAnswer answer) {
        backend->printDocument(document, printer, paper, std::move(answer));
      },
      std::move(reply));
}

void print_page(const HostContext& context, const std::string& kind, const std::string& choose,
                CommandReply reply) {
  const Result<PrintKind> printKind = kindArgument(kind);
  if (!printKind) return reply(Error{printKind.error()});
  const Result<bool> dialogFirst = chooseArgument(choose);
  if (!dialogFirst) return reply(Error{dialogFirst.error()});
  const Result<PrintBackend*> found = backendOf(context);
  if (!found) return reply(Error{found.error()});
  PrintBackend* backend = found.value();
  printChosen(
      context, *backend, printKind.value(), dialogFirst.value(), std::nullopt,
      [backend](const PrinterChoice& printer, const PaperChoice& paper,
                PrintBackend::PrintAnswer answer) {
        backend->printPage(printer, paper, std::move(answer));
      },
      std::move(reply));
}

void choose_printer(const HostContext& context, const std::string& kind, CommandReply reply) {
  const Result<PrintKind> printKind = kindArgument(kind);
  if (!printKind) return reply(Error{printKind.error()});
  const Result<PrintBackend*> found = backendOf(context);
  if (!found) return reply(Error{found.error()});

  const std::optional<PrinterChoice> saved = readPrinterChoices(context).of(printKind.value());
  const PrinterDialogRequest request{printKind.value(), saved,
                                     saved ? saved->paper : rollPaper(printKind.value()), true};
  found.value()->choosePrinter(request,
                               [&context, kind = printKind.value(),
                                reply = std::move(reply)](std::optional<PrinterChoice> chosen) {
                                 // Cancelling leaves the saved choice untouched and replies null.
                                 if (!chosen) return reply(json(nullptr));
                                 PrinterChoices choices = readPrinterChoices(context);
                                 choices.of(kind) = *chosen;
                                 const Status saved = writePrinterChoices(context, choices);
                                 // In printChosen a failed save is only a warning, but here it is
                                 // the reply's error, since saving is all this command does.
                                 if (!saved) return reply(Error{saved.error()});
                                 reply(choiceSummary(chosen));
                               });
}

Result<json> get_printer(const HostContext& context, const std::string& kind) {
  const Result<PrintKind> printKind = kindArgument(kind);
  if (!printKind) return Error{printKind.error()};
  // A kind with no valid saved choice gives null.
  return choiceSummary(readPrinterChoices(context).of(printKind.value()));
}

}  // namespace duzov
