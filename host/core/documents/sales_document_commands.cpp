#include "documents/sales_document_commands.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "documents/document_commands.hpp"
#include "documents/document_jobs.hpp"
#include "documents/document_plan.hpp"
#include "documents/ticket_reader.hpp"
#include "keys/key_commands.hpp"
#include "records/older_rows.hpp"
#include "records/record_fields.hpp"
#include "records/record_service.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSave = "save_sales_document";
// Tickets read and laid out between two looks at Cancel: a few hundredths of a second.
constexpr std::size_t kTicketsPerBatch = 500;

// The plan as JSON, checked, with its tickets block; or the error to answer.
Result<json> readSalesPlan(const std::string& text) {
  json plan = json::parse(text, nullptr, false);
  if (plan.is_discarded()) return Error{"The report's plan is not JSON."};
  if (Status checked = checkDocumentPlan(plan); !checked) return Error{checked.error()};
  for (const json& block : plan["blocks"]) {
    if (block.contains("tickets")) return plan;
  }
  return Error{
      "The sales report's plan has no \"tickets\" block: save it with "
      "save_report_document, which writes the rows the plan lists."};
}

// What the document needs from the database thread.
struct Sources {
  fs::path database;
  std::optional<TicketOpening> opening;
};

Result<json> writeSalesDocument(const json& plan, const fs::path& chosen, const Sources& sources,
                                const DayRange& days, DocumentJob& job) {
  Result<std::unique_ptr<TicketReader>> reader =
      TicketReader::open(sources.database, days, *sources.opening);
  if (!reader) return Error{reader.error()};
  const TicketBatches batches = [&](std::vector<json>& batch) {
    return reader.value()->next(batch, kTicketsPerBatch);
  };
  DocumentProgress progress;
  progress.onTickets = [&](std::size_t read) { job.tickets = read; };
  progress.cancelled = [&] { return job.cancelled.load(); };
  Result<WrittenDocument> written = saveDocumentPlan(plan, chosen, batches, progress);
  if (!written) return Error{written.error()};
  if (written.value().cancelled) return json{{"saved", false}};
  return json{{"saved", true},
              {"tickets", written.value().tickets},
              {"pages", written.value().pages},
              {"unreadable", reader.value()->unreadable()}};
}

}  // namespace

void save_sales_document(const HostContext& context, const std::string& job,
                         const std::string& defaultName, const std::string& plan,
                         const std::string& fromDay, const std::string& toDay,
                         const std::string& passphrases, CommandReply reply) {
  if (context.documents == nullptr || context.records == nullptr) {
    reply(Error{"The documents the host writes are not available in this host"});
    return;
  }
  if (job.empty()) {
    reply(invalidArgument(kSave, "job", "name the document with a text"));
    return;
  }
  for (const auto& [key, day] : {std::pair{"fromDay", &fromDay}, std::pair{"toDay", &toDay}}) {
    if (auto problem = dayProblem(*day)) {
      reply(invalidArgument(kSave, key, *problem));
      return;
    }
  }
  Result<std::vector<std::string>> tried = parsePassphrases(passphrases);
  if (!tried) {
    reply(invalidArgument(kSave, "passphrases", tried.error()));
    return;
  }
  Result<json> checked = readSalesPlan(plan);
  if (!checked) {
    reply(Error{checked.error()});
    return;
  }
  std::shared_ptr<DocumentJob> running = context.documents->begin(job);
  if (!running) {
    reply(invalidArgument(kSave, "job", "a document of this name is still being written"));
    return;
  }

  auto sources = std::make_shared<Sources>();
  sources->opening = TicketOpening{DataKey{}, std::move(tried).value()};
  // The key and the file are the database thread's; the document takes copies of them.
  context.records->onDatabaseThread(
      [sources](ActiveDatabase& active) -> Result<json> {
        Result<const DataKey*> key = venueDataKey(active);
        if (!key) return Error{key.error()};
        if (Result<RecordDatabase*> ready = active.ready(false); !ready) {
          return Error{ready.error()};
        }
        sources->opening->key = *key.value();
        sources->database = active.file();
        return json(nullptr);
      },
      [&context, job, running = std::move(running), sources, defaultName,
       days = DayRange{fromDay, toDay}, plan = std::move(checked).value(),
       reply = std::move(reply)](const Result<json>& found) mutable {
        if (!found) {
          context.documents->end(job);
          reply(Error{found.error()});
          return;
        }
        context.dialogs.chooseSaveFile(
            SaveFileRequest{defaultName, "PDF Document", "pdf"},
            [&context, job, running = std::move(running), sources, days, plan = std::move(plan),
             reply = std::move(reply)](std::optional<fs::path> chosen) mutable {
              if (!chosen) {
                context.documents->end(job);
                reply(json{{"saved", false}});
                return;
              }
              context.documents->run(
                  job, std::move(running),
                  [plan = std::move(plan), chosen = *chosen, sources, days](DocumentJob& state) {
                    return writeSalesDocument(plan, chosen, *sources, days, state);
                  },
                  std::move(reply));
            });
      });
}

Result<json> sales_document_progress(const HostContext& context, const std::string& job) {
  if (context.documents == nullptr) return json(nullptr);
  std::shared_ptr<DocumentJob> running = context.documents->find(job);
  if (!running) return json(nullptr);
  return json{{"tickets", running->tickets.load()}};
}

Result<json> cancel_sales_document(const HostContext& context, const std::string& job) {
  if (context.documents == nullptr) return json(false);
  std::shared_ptr<DocumentJob> running = context.documents->find(job);
  if (!running) return json(false);
  running->cancelled = true;
  return json(true);
}

}  // namespace duzov
