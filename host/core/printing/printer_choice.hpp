#pragma once

// The printers the operator chose for the ticket and for the day summary, with their
// paper, kept in "printers.json" beside "paths.json". Nothing is cached: every print reads
// the file afresh, so a choice made in the admin console applies to the next ticket.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// What is printed: the entry ticket (2-inch roll) or the day summary (80 mm roll).
enum class PrintKind { ticket, summary };

// The kind named by the bridge's text ("ticket", "summary"); none for any other text.
std::optional<PrintKind> printKindNamed(std::string_view name);
std::string_view printKindName(PrintKind kind);

// A sheet of paper and its margins, in millimetres, in the terms of the printing system.
struct PaperChoice {
  std::string name;         // the printing system's paper name, e.g. "iso_a4"
  std::string displayName;  // what the dialog showed, e.g. "A4"
  std::string ppdName;      // the printer driver's name for it; empty when none
  double widthMm = 0;
  double heightMm = 0;
  double topMm = 0;
  double bottomMm = 0;
  double leftMm = 0;
  double rightMm = 0;
  bool landscape = false;

  bool operator==(const PaperChoice&) const = default;
};

// A printer picked in the print dialog: its name, the dialog's settings (name to value, as
// the printing system gives them) and the paper.
struct PrinterChoice {
  std::string printer;
  std::map<std::string, std::string> settings;
  PaperChoice paper;

  bool operator==(const PrinterChoice&) const = default;
};

struct PrinterChoices {
  std::optional<PrinterChoice> ticket;
  std::optional<PrinterChoice> summary;

  std::optional<PrinterChoice>& of(PrintKind kind) {
    return kind == PrintKind::ticket ? ticket : summary;
  }
  const std::optional<PrinterChoice>& of(PrintKind kind) const {
    return kind == PrintKind::ticket ? ticket : summary;
  }
  bool operator==(const PrinterChoices&) const = default;
};

inline constexpr std::string_view kPrintersFileName = "printers.json";

// The receipt roll a kind prints on until the operator picks another paper: the ticket on
// the 58 mm roll (48 mm printable), the summary on the 80 mm roll (4 mm and 6 mm margins).
// Its length follows what is printed (see paperForPrint).
PaperChoice rollPaper(PrintKind kind);

// Whether the paper is one of the two rolls, whose length follows what is printed.
bool isRollPaper(const PaperChoice& paper);

// The paper one print goes on: `chosen` as it is, except a roll, whose printed length
// becomes `contentLengthMm` (kept between 20 mm and 2 m) plus its margins; a roll without a
// length given prints in lengths of 297 mm.
PaperChoice paperForPrint(const PaperChoice& chosen, std::optional<double> contentLengthMm);

// The choices held by the text. A damaged kind (a member of the wrong type, a paper of no
// size, margins wider than the paper) is no choice; a text that is not a JSON object is none.
std::optional<PrinterChoices> parsePrinterChoices(std::string_view text);

std::string serialisePrinterChoices(const PrinterChoices& choices);

std::optional<std::filesystem::path> printersFile(const HostContext& context);

// Never fails: a missing, unreadable or damaged file means no printer chosen.
PrinterChoices readPrinterChoices(const HostContext& context);

// Replaces the file whole (written aside, then renamed over it).
Status writePrinterChoices(const HostContext& context, const PrinterChoices& choices);

}  // namespace duzov
