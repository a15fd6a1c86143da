/*
 * Reads and writes the printers settings file, a JSON object with one choice each for "ticket" and
 * "summary", and sizes roll papers for each print. Reading is lenient: a missing or unreadable
 * file, text that is not a JSON object, or a malformed entry gives no choice for that kind. The
 * dialog is then shown again rather than the command failing. Each saved choice needs a non-empty
 * printer name and a paper with all six lengths; settings and landscape are optional.
 */
#include "printing/printer_choice.hpp"

#include <algorithm>
#include <cmath>

#include "base/json.hpp"
#include "files/atomic_file.hpp"
#include "files/data_placement.hpp"
#include "files/file_access.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTicketRollName = "duzov_roll_58mm";
constexpr std::string_view kSummaryRollName = "duzov_roll_80mm";
constexpr double kShortestContentMm = 20;
constexpr double kLongestContentMm = 2000;
constexpr double kRollPageLengthMm = 297;

bool readText(const json& object, std::string_view key, std::string& field) {
  const auto member = object.find(key);
  // An absent text member is accepted and leaves the field as it was; only a member of another
  // type fails.
  if (member == object.end()) return true;
  if (!member->is_string()) return false;
  field = member->get<std::string>();
  return true;
}

bool readLength(const json& object, std::string_view key, double& field) {
  const auto member = object.find(key);
  // Unlike text, every length is required, and each must be finite and not negative.
  if (member == object.end() || !member->is_number()) return false;
  field = member->get<double>();
  return std::isfinite(field) && field >= 0;
}

std::optional<PaperChoice> readPaper(const json& object) {
  if (!object.is_object()) return std::nullopt;
  PaperChoice paper;
  const bool whole =
      readText(object, "name", paper.name) && readText(object, "display_name", paper.displayName) &&
      readText(object, "ppd_name", paper.ppdName) &&
      readLength(object, "width_mm", paper.widthMm) &&
      readLength(object, "height_mm", paper.heightMm) &&
      readLength(object, "top_mm", paper.topMm) &&
      readLength(object, "bottom_mm", paper.bottomMm) &&
      readLength(object, "left_mm", paper.leftMm) && readLength(object, "right_mm", paper.rightMm);
  if (!whole || paper.name.empty()) return std::nullopt;
  // Nothing could be printed on a sheet whose margins meet.
  if (paper.leftMm + paper.rightMm >= paper.widthMm ||
      paper.topMm + paper.bottomMm >= paper.heightMm) {
    return std::nullopt;
  }
  if (const auto landscape = object.find("landscape"); landscape != object.end()) {
    // Landscape is optional, but a present value that is not a boolean spoils the whole paper.
    if (!landscape->is_boolean()) return std::nullopt;
    paper.landscape = landscape->get<bool>();
  }
  return paper;
}

std::optional<PrinterChoice> readChoice(const json& object) {
  if (!object.is_object()) return std::nullopt;
  PrinterChoice choice;
  if (!readText(object, "printer", choice.printer) || choice.printer.empty()) return std::nullopt;
  const auto settings = object.find("settings");
  if (settings != object.end()) {
    if (!settings->is_object()) return std::nullopt;
    for (const auto& [key, value] : settings->items()) {
      // One non-string setting value discards the whole choice, not just that setting.
      if (!value.is_string()) return std::nullopt;
      choice.settings.emplace(key, value.get<std::string>());
    }
  }
  const auto paper = object.find("paper");
  // A choice without a paper is refused; the paper is not taken from the kind's roll.
  if (paper == object.end()) return std::nullopt;
  std::optional<PaperChoice> read = readPaper(*paper);
  if (!read) return std::nullopt;
  choice.paper = std::move(*read);
  return choice;
}

json paperJson(const PaperChoice& paper) {
  return json{{"name", paper.name},          {"display_name", paper.displayName},
              {"ppd_name", paper.ppdName},   {"width_mm", paper.widthMm},
              {"height_mm", paper.heightMm}, {"top_mm", paper.topMm},
              {"bottom_mm", paper.bottomMm}, {"left_mm", paper.leftMm},
              {"right_mm", paper.rightMm},   {"landscape", paper.landscape}};
}

json choiceJson(const std::optional<PrinterChoice>& choice) {
  if (!choice) return nullptr;
  json settings = json::object();
  for (const auto& [key, value] : choice->settings) settings[key] = value;
  return json{{"printer", choice->printer},
              {"settings", std::move(settings)},
              {"paper", paperJson(choice->paper)}};
}

}  // namespace

std::optional<PrintKind> printKindNamed(std::string_view name) {
  if (name == "ticket") return PrintKind::ticket;
  if (name == "summary") return PrintKind::summary;
  return std::nullopt;
}

std::string_view printKindName(PrintKind kind) {
  // Every value other than ticket is named "summary".
  return kind == PrintKind::ticket ? "ticket" : "summary";
}

PaperChoice rollPaper(PrintKind kind) {
  if (kind == PrintKind::ticket) {
    return PaperChoice{
        std::string(kTicketRollName), "58 mm receipt roll", "", 58, 200, 2, 2, 5, 5, false};
  }
  return PaperChoice{std::string(kSummaryRollName),
                     "80 mm receipt roll",
                     "",
                     80,
                     kRollPageLengthMm,
                     4,
                     4,
                     6,
                     6,
                     false};
}

bool isRollPaper(const PaperChoice& paper) {
  // Roll papers are known by name alone, so only papers carrying one of the two roll names are
  // resized by paperForPrint.
  return paper.name == kTicketRollName || paper.name == kSummaryRollName;
}

PaperChoice paperForPrint(const PaperChoice& chosen, std::optional<double> contentLengthMm) {
  if (!isRollPaper(chosen)) return chosen;
  PaperChoice paper = chosen;
  // A missing, infinite or NaN length gives the standard 297 mm roll page.
  if (!contentLengthMm || !std::isfinite(*contentLengthMm)) {
    paper.heightMm = kRollPageLengthMm;
    return paper;
  }
  const double content = std::clamp(*contentLengthMm, kShortestContentMm, kLongestContentMm);
  // The content is clamped to 20–2000 mm, the margins are added, and the sum is rounded up. For
  // example, 100.3 mm with 4 mm top and bottom margins gives 109 mm, and 5 mm of content counts as
  // 20.
  paper.heightMm = std::ceil(content + paper.topMm + paper.bottomMm);
  return paper;
}

std::optional<PrinterChoices> parsePrinterChoices(std::string_view text) {
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Text that does not parse, or parses to something other than an object, gives no choices at
  // all; a missing kind key leaves that kind empty.
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  PrinterChoices choices;
  if (const auto ticket = document.find("ticket"); ticket != document.end()) {
    choices.ticket = readChoice(*ticket);
  }
  if (const auto summary = document.find("summary"); summary != document.end()) {
    choices.summary = readChoice(*summary);
  }
  return choices;
}

std::string serialisePrinterChoices(const PrinterChoices& choices) {
  // A kind without a choice is written as null, which readChoice refuses on the next read, so that
  // kind stays unset.
  const json document{{"ticket", choiceJson(choices.ticket)},
                      {"summary", choiceJson(choices.summary)}};
  // The output uses a two-space indent and keeps non-ASCII characters as they are; invalid UTF-8
  // in a name is replaced instead of throwing.
  return document.dump(2, ' ', false, json::error_handler_t::replace);
}

std::optional<fs::path> printersFile(const HostContext& context) {
  return settingsFile(context, kPrintersFileName);
}

PrinterChoices readPrinterChoices(const HostContext& context) {
  const std::optional<fs::path> file = printersFile(context);
  if (!file) return {};
  Result<std::optional<std::string>> text = readTextFileIfExists(*file);
  // A read error and an absent file both give empty choices, as does text that parsePrinterChoices
  // refuses.
  if (!text || !text.value()) return {};
  return parsePrinterChoices(*text.value()).value_or(PrinterChoices{});
}

Status writePrinterChoices(const HostContext& context, const PrinterChoices& choices) {
  const Result<fs::path> file = settingsFileToWrite(context, kPrintersFileName);
  if (!file) return Error{file.error()};
  Status written = writeFileAtomically(file.value(), serialisePrinterChoices(choices));
  if (!written) {
    return Error{"The printer choice could not be saved in " + file.value().string() + ": " +
                 written.error() + "; the printer will be asked for again at the next print"};
  }
  return written;
}

}  // namespace duzov
