#pragma once

// The bridge command that writes a report document the pages planned (document_plan.hpp), in
// the host's fonts, to a file the person chooses.

#include <filesystem>
#include <string>

#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"
#include "documents/document_plan.hpp"

namespace duzov {

// Lays the plan out beside `chosen` and moves it over `chosen` once whole: a document that fails
// or is cancelled leaves no file of its own and the file that was there as it was.
Result<WrittenDocument> saveDocumentPlan(const json& plan, const std::filesystem::path& chosen,
                                         const TicketBatches& tickets,
                                         const DocumentProgress& progress);

// Replies true when the document was written to the file chosen in the Save dialog, false when
// the dialog was cancelled. A plan that is not one is answered at once, before any dialog opens;
// so is a plan with a "tickets" block, since this command reads no records: every row comes in
// the plan. A file that was there is replaced only once the whole document is written.
void save_report_document(const HostContext& context, const std::string& defaultName,
                          const std::string& plan, CommandReply reply);

}  // namespace duzov
