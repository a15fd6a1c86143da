#include "documents/document_commands.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/utf8_text.hpp"
#include "documents/document_plan.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// The plan as JSON, checked, with no tickets block; or the error to answer.
Result<json> readPlan(const std::string& text) {
  json plan = json::parse(text, nullptr, false);
  if (plan.is_discarded()) return Error{"The report's plan is not JSON."};
  if (Status checked = checkDocumentPlan(plan); !checked) return Error{checked.error()};
  for (const json& block : plan["blocks"]) {
    if (block.contains("tickets")) {
      return Error{
          "The report's plan asks for the period's tickets, which save_report_document "
          "does not read: list every row in the plan."};
    }
  }
  return plan;
}

}  // namespace

Result<WrittenDocument> saveDocumentPlan(const json& plan, const fs::path& chosen,
                                         const TicketBatches& tickets,
                                         const DocumentProgress& progress) {
  // Written beside the chosen file and moved over it when whole, so a report that fails half
  // way, or is cancelled, leaves the file that was there as it was.
  fs::path partial = chosen;
  partial += ".part";
  Result<WrittenDocument> written = writeDocumentPlan(plan, partial, tickets, progress);
  if (!written || written.value().cancelled) return written;
  std::error_code error;
  fs::rename(partial, chosen, error);
  if (error) {
    fs::remove(partial, error);
    return Error{"Could not save the report as " + pathToText(chosen) +
                 ". Check that the folder can be written to, and save again."};
  }
  return written;
}

void save_report_document(const HostContext& context, const std::string& defaultName,
                          const std::string& plan, CommandReply reply) {
  Result<json> checked = readPlan(plan);
  if (!checked) {
    reply(Error{checked.error()});
    return;
  }
  context.dialogs.chooseSaveFile(
      SaveFileRequest{defaultName, "PDF Document", "pdf"},
      [reply = std::move(reply),
       plan = std::move(checked).value()](std::optional<fs::path> chosen) {
        if (!chosen) {
          reply(json(false));
          return;
        }
        const TicketBatches noTickets = [](std::vector<json>&) -> Result<bool> { return false; };
        Result<WrittenDocument> written = saveDocumentPlan(plan, *chosen, noTickets, {});
        reply(written ? Result<json>(json(true)) : Result<json>(Error{written.error()}));
      });
}

}  // namespace duzov
