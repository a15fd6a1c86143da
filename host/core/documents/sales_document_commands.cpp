#include "documents/sales_document_commands.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "documents/batch_prefetch.hpp"
#include "documents/document_commands.hpp"
#include "documents/document_draft.hpp"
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
// Batches read ahead of the layout: enough that it never waits, few enough to hold little.
constexpr std::size_t kBatchesAhead = 4;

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
                                const DayRange& days, DocumentJob& job, const SaveChoice& choice) {
  Result<std::unique_ptr<TicketReader>> reader =
      TicketReader::open(sources.database, days, *sources.opening);
  if (!reader) return Error{reader.error()};
  Result<WrittenDocument> written = Error{""};
  {
    // Ended (its reading stopped and waited for) before the reader's count is read below.
    PrefetchedBatches prefetched(
        [&](std::vector<json>& batch) { return reader.value()->next(batch, kTicketsPerBatch); },
        kBatchesAhead);
    const TicketBatches batches = [&](std::vector<json>& batch) { return prefetched.next(batch); };
    DocumentProgress progress;
    progress.onTickets = [&](std::size_t read) { job.tickets = read; };
    // A Save dialog cancelled while the draft is written stops it as the person's Cancel does.
    progress.cancelled = [&] { return job.cancelled.load() || choice.refused(); };
    written = saveDocumentPlan(plan, chosen, batches, progress);
  }
  if (!written) return Error{written.error()};
  if (written.value().cancelled) return json{{"saved", false}};
  return json{{"saved", true},
              {"tickets", written.value().tickets},
              {"pages", written.value().pages},
              {"unreadable", reader.value()->unreadable()}};
}

// The document written into its draft while the Save dialog is open, then moved to the place
// chosen; written there instead when no draft could be made or the draft failed.
Result<json> writeWhileChoosing(const json& plan, const Sources& sources, const DayRange& days,
                                DocumentJob& job, SaveChoice& choice, const DocumentDraft* draft) {
  std::optional<Result<json>> drafted;
  if (draft != nullptr) {
    drafted = writeSalesDocument(plan, draft->file(), sources, days, job, choice);
  }
  const std::optional<fs::path> chosen = choice.await(job.cancelled);
  if (!chosen) return json{{"saved", false}};
  if (drafted && *drafted && drafted->value().value("saved", false)) {
    if (Status moved = draft->moveTo(*chosen); !moved) return Error{moved.error()};
    return *drafted;
  }
  return writeSalesDocument(plan, *chosen, sources, days, job, choice);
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
        // The document is written from now on; the dialog's answer says where it goes.
        auto choice = std::make_shared<SaveChoice>();
        context.documents->run(
            job, std::move(running),
            [plan = std::move(plan), sources, days, choice,
             draft = std::shared_ptr<DocumentDraft>(DocumentDraft::create())](
                DocumentJob& state) mutable {
              Result<json> written =
                  writeWhileChoosing(plan, *sources, days, state, *choice, draft.get());
              draft.reset();  // its folder goes before the answer does
              return written;
            },
            std::move(reply));
        context.dialogs.chooseSaveFile(
            SaveFileRequest{defaultName, "PDF Document", "pdf"},
            [choice](std::optional<fs::path> chosen) { choice->give(std::move(chosen)); });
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
