// The sales report written whole by the host: the period's tickets read on a connection of the
// document's own, opened under the data key (or as older envelopes), laid out as they come.

#include "documents/sales_document_commands.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "documents/document_jobs.hpp"
#include "keys/sealed_record.hpp"
#include "test_files.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

// JSON vectors shared with the pages' tests; the test relies on entry 2 holding a passphrase and a
// text sealed under it, and on entry 4 holding a text sealed under a passphrase this test never
// supplies.
const char* const kVectors = DUZOV_SOURCE_DIR "/pages/src/testing/openssl-vectors.json";

// Builds the report plan with its blocks at fixed indices: 0 the Summary heading, 1 the summary
// line, 2 a gap, 3 the ticket table and 4 the Voids heading. The code below edits the table by
// index 3, so reordering the blocks breaks it.
json salesPlan(const json& leaveOut = json::array()) {
  json plan = json::parse(R"plan({
    "title": "Ticket Sales Report", "periodLabel": "December 2026",
    "generatedLine": "Generated: 16/12/2026", "blocks": [
      {"heading": "Summary"}, {"summary": ["Total Revenue", "₹750.00"]}, {"gap": 6},
      {"tickets": {"heading": "All Transactions", "sectionBreak": 240, "gapAfter": 4,
        "columns": [{"title": "Ticket No.", "x": 33}, {"title": "Date & Time", "x": 74},
                    {"title": "Adults+Children", "x": 113}, {"title": "Payment", "x": 146},
                    {"title": "Amount (₹)", "x": 179}],
        "bodySize": 8, "countFields": ["adult_count", "child_count"], "joiner": "+",
        "currencySymbol": "₹", "leaveOut": []}},
      {"heading": "Voids"}
    ]})plan");
  // Replaces the table's leaveOut list. salesPlan({"voided"}) drops the row whose id is "voided",
  // while the default empty array keeps every row.
  plan["blocks"][3]["tickets"]["leaveOut"] = leaveOut;
  return plan;
}

// Every ticket has the same time, the counts 2 and 1 and UPI payment, so the rows differ only by
// id, number and amount.
json ticket(const std::string& id, const std::string& number, double amount) {
  return {{"id", id},
          {"ticket_number", number},
          {"transaction_date", "2026-12-14T10:05:00"},
          {"adult_count", 2},
          {"child_count", 1},
          {"payment_method", "upi"},
          {"total_amount", amount}};
}

class SalesDocumentTest : public HostTest {
 protected:
  // Commands reach this fixture's keeper and document jobs only through these context pointers.
  SalesDocumentTest() {
    context.keys = &keeper;
    context.documents = &documents;
  }
  // The record threads are ended, after their work, while context still points at the keeper and
  // jobs. Those members are destroyed only after this body runs.
  ~SalesDocumentTest() override {
    restartRecords();
    context.keys = nullptr;
    context.documents = nullptr;
  }

  // Puts the tickets sealed under the venue's key, each on its day.
  void sell(const std::vector<std::pair<std::string, json>>& daysAndTickets) {
    // keeper.key() is dereferenced below, so the status command has to succeed before any sealing.
    ASSERT_TRUE(call("data_key_status").ok());
    json batch = json::array();
    for (const auto& [day, sold] : daysAndTickets) {
      const std::string id = sold["id"];
      // Each body is sealed with the row's kind and id, the same pair the record must be opened
      // with.
      batch.push_back(putOp("transaction", id, day,
                            sealRecord(*keeper.key(), "transaction", id, sold.dump()).value()));
    }
    ASSERT_TRUE(write(batch).ok());
  }

  // The default period covers all of December 2026, so a row stored on 2026-11-30 falls outside
  // it. The plan and the passphrases travel as JSON text, not as nested JSON.
  json args(const json& plan, const std::string& fromDay = "2026-12-01",
            const std::string& toDay = "2026-12-31") {
    return {{"job", "sales-1"},    {"defaultName", "ticket-report-2026-12-16.pdf"},
            {"plan", plan.dump()}, {"fromDay", fromDay},
            {"toDay", toDay},      {"passphrases", json::array({fallback}).dump()}};
  }

  DataKeyKeeper keeper = keyFileKeeper(root.path() / "config" / kDataKeyFileName);
  DocumentJobs documents{mainThread};
  // The only passphrase the command is given: the one vectors[2] was sealed under. Its row opens,
  // and vectors[4]'s row stays unreadable.
  const std::string fallback = readJsonFile(kVectors)[2]["passphrase"];
};

TEST_F(SalesDocumentTest, WritesThePeriodsTicketsNewestFirstLeavingOutVoidedAndUnreadableRows) {
  // Four rows: two plain ones in the period, one in the period that the plan leaves out, and one
  // the day before the period starts.
  sell({{"2026-12-14", ticket("a", "20261214-ZUVO-001", 250)},
        {"2026-12-15", ticket("b", "20261215-ZUVO-002", 500)},
        {"2026-12-15", ticket("voided", "20261215-ZUVO-003", 100)},
        {"2026-11-30", ticket("before", "20261130-ZUVO-009", 70)}});
  const json vectors = readJsonFile(kVectors);
  // A row of an older version under the fallback passphrase, and one under no passphrase here.
  ASSERT_TRUE(
      write(json::array({putOp("transaction", "older", "2026-12-02", vectors[2]["sealed"]),
                         putOp("transaction", "stranger", "2026-12-03", vectors[4]["sealed"])}))
          .ok());
  dialogs.answer = root.path() / "sales.pdf";

  const Result<json> reply = call("save_sales_document", args(salesPlan({"voided"})));
  ASSERT_TRUE(reply.ok()) << reply.error();
  // Of the six stored rows, tickets counts a, b and older (3), and unreadable counts stranger (1).
  // The voided row and the row before the period are counted in neither.
  EXPECT_EQ(reply.value(),
            (json{{"saved", true}, {"tickets", 3}, {"pages", 1}, {"unreadable", 1}}));
  ASSERT_EQ(dialogs.saveRequests.size(), 1U);
  EXPECT_EQ(dialogs.saveRequests[0].proposedName, "ticket-report-2026-12-16.pdf");
  const std::string text = pdfRawText(root.path() / "sales.pdf");
  // pdfRawText gives the text in drawing order, so comparing positions compares order on the page.
  // b, stored on the 15th, comes before a on the 14th, and the older row, known by its ticket
  // number from the vector, comes after both.
  const std::size_t newest = text.find("20261215-ZUVO-002 14/12/2026 10:05 2+1 UPI ₹500.00");
  const std::size_t next = text.find("20261214-ZUVO-001");
  const std::size_t older = text.find("20250314-ZUVO-001");
  ASSERT_NE(newest, std::string::npos) << text;
  EXPECT_LT(newest, next) << text;
  EXPECT_LT(next, older) << text;
  EXPECT_LT(text.find("Total Revenue ₹750.00"), text.find("All Transactions")) << text;
  EXPECT_LT(older, text.find("Voids")) << text;
  for (const char* absent : {"ZUVO-003", "ZUVO-009"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in:\n" << text;
  }
  // No draft is left beside the chosen path once the save is done.
  EXPECT_FALSE(fs::exists(root.path() / "sales.pdf.part"));
  // A null progress reply means the job name is free again after a finished document.
  EXPECT_EQ(call("sales_document_progress", {{"job", "sales-1"}}).value(), json(nullptr));
}

TEST_F(SalesDocumentTest, CancelStopsTheDocumentAndLeavesNoFileOfIt) {
  sell({{"2026-12-15", ticket("b", "20261215-ZUVO-002", 500)}});
  writeBytes(root.path() / "sales.pdf", "last month's report");
  dialogs.answer = root.path() / "sales.pdf";
  json progress;
  json told;
  // The person presses Cancel as soon as the document is under way.
  dialogs.whileSaving = [&] {
    progress = sales_document_progress(context, "sales-1").value();
    told = cancel_sales_document(context, "sales-1").value();
  };
  const Result<json> reply = call("save_sales_document", args(salesPlan()));
  ASSERT_TRUE(reply.ok()) << reply.error();
  // A cancel during the dialog makes the reply saved false, even though the dialog did choose a
  // path.
  EXPECT_EQ(reply.value(), (json{{"saved", false}}));
  // Under way while the dialog is open: the draft may have read its one ticket already.
  EXPECT_TRUE(progress.contains("tickets")) << progress;
  EXPECT_EQ(told, json(true));
  // The file already at the chosen path keeps its old bytes.
  EXPECT_EQ(readBytes(root.path() / "sales.pdf"), "last month's report");
  EXPECT_FALSE(fs::exists(root.path() / "sales.pdf.part"));
  // Ended: nothing runs under the name, which a new document may take again.
  EXPECT_EQ(call("cancel_sales_document", {{"job", "sales-1"}}).value(), json(false));
  dialogs.whileSaving = nullptr;
  // The cancelled job's name is taken again by a new save, which completes.
  EXPECT_EQ(call("save_sales_document", args(salesPlan())).value()["saved"], true);
}

TEST_F(SalesDocumentTest, ACancelledDialogWritesNothingAndFreesTheName) {
  sell({{"2026-12-15", ticket("b", "20261215-ZUVO-002", 500)}});
  // A dialog with no answer is a cancelled one.
  dialogs.answer.reset();
  EXPECT_EQ(call("save_sales_document", args(salesPlan())).value(), (json{{"saved", false}}));
  EXPECT_EQ(call("sales_document_progress", {{"job", "sales-1"}}).value(), json(nullptr));
  dialogs.answer = root.path() / "sales.pdf";
  const Result<json> again = call("save_sales_document", args(salesPlan()));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again.value()["tickets"], 1);
}

// The system's temporary folder (TMPDIR) pointed elsewhere for one test.
class TemporaryFolderAt {
 public:
  // Keeps the previous TMPDIR, if there was one, so the destructor can put it back.
  explicit TemporaryFolderAt(const fs::path& folder) {
    if (const char* was = std::getenv("TMPDIR")) was_ = was;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  // Restores the old value, or unsets TMPDIR when there was none, so later tests see the
  // environment as it was.
  ~TemporaryFolderAt() {
    if (was_) {
      ::setenv("TMPDIR", was_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  // Copies are forbidden so that only one object ever restores TMPDIR.
  TemporaryFolderAt(const TemporaryFolderAt&) = delete;
  TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

 private:
  std::optional<std::string> was_;
};

// The report is written while the Save dialog is open, in a folder of its own only this account
// may open, and moved where the person saves it: on the same disk or another, or written there
// after the dialog when no such folder can be made; a dialog cancelled after the draft is done
// leaves nothing behind.
TEST_F(SalesDocumentTest, IsWrittenWhileTheSaveDialogIsOpenAndMovedWhereItIsSaved) {
  const fs::path otherDisk = "/dev/shm";
  // /dev/shm counts as another disk only when stat reports a device number different from that of
  // the test's root folder. Otherwise its case is skipped.
  const bool haveOtherDisk = fs::is_directory(otherDisk) && [&] {
    struct stat here {};
    struct stat there {};
    return ::stat(root.path().c_str(), &here) == 0 && ::stat(otherDisk.c_str(), &there) == 0 &&
           here.st_dev != there.st_dev;
  }();
  const struct {
    const char* name;
    std::string temporary;  // "" for a folder of the test's own
    bool saved;
    bool drafted;  // the draft is whole before the dialog answers
  } cases[] = {
      {"saved on the same disk", "", true, true},
      {"saved from another disk", otherDisk.string(), true, true},
      {"dialog cancelled after the draft", "", false, true},
      {"no temporary folder", "/no/such/folder", true, false},
  };
  sell({{"2026-12-14", ticket("a", "20261214-ZUVO-001", 250)},
        {"2026-12-15", ticket("b", "20261215-ZUVO-002", 500)}});
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.temporary == otherDisk.string() && !haveOtherDisk) {
      std::cout << "skipped: /dev/shm is not another disk here\n";
      continue;
    }
    // Each case gets a folder of its own for TMPDIR, unless it names /dev/shm or a path that does
    // not exist.
    TemporaryFolder own;
    const fs::path temporary = c.temporary.empty() ? own.path() : fs::path(c.temporary);
    const TemporaryFolderAt pointed(temporary);
    // run is counted only for cases that are not skipped, and each of those saves to a file name
    // of its own.
    const fs::path chosen = root.path() / ("sales-" + std::to_string(++run) + ".pdf");
    dialogs.answer = c.saved ? std::optional<fs::path>(chosen) : std::nullopt;
    std::vector<fs::path> draftsSeen;
    fs::perms draftFolderMode = fs::perms::unknown;
    // Polls every 5 ms, for at most 20 seconds, until exactly one draft folder holds document.pdf,
    // then records that folder's permissions. In the case with no temporary folder, it returns at
    // once.
    dialogs.whileSaving = [&] {
      if (!c.drafted) return;
      // The person is still choosing: the draft is written meanwhile, whole, in a private folder.
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        draftsSeen = entriesStartingWith(temporary, "zuvo-duzov-document-");
        if (draftsSeen.size() == 1 && fs::exists(draftsSeen[0] / "document.pdf")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (draftsSeen.size() == 1) draftFolderMode = fs::status(draftsSeen[0]).permissions();
    };
    const Result<json> reply = call("save_sales_document", args(salesPlan()));
    ASSERT_TRUE(reply.ok()) << reply.error();
    if (c.drafted) {
      ASSERT_EQ(draftsSeen.size(), 1U);
      // Of the permission bits, only the owner's read, write and execute may be set on the draft
      // folder.
      EXPECT_EQ(draftFolderMode & fs::perms::all, fs::perms::owner_all);
      // The draft folder is gone by the time the reply arrives, whether the document was saved or
      // not.
      EXPECT_FALSE(fs::exists(draftsSeen[0])) << "the draft's folder is left";
    }
    if (!c.saved) {
      EXPECT_EQ(reply.value(), (json{{"saved", false}}));
      EXPECT_FALSE(fs::exists(chosen));
      continue;
    }
    EXPECT_EQ(reply.value(),
              (json{{"saved", true}, {"tickets", 2}, {"pages", 1}, {"unreadable", 0}}));
    EXPECT_NE(pdfRawText(chosen).find("20261215-ZUVO-002"), std::string::npos);
    fs::path partial = chosen;
    partial += ".part";
    EXPECT_FALSE(fs::exists(partial));
  }
  // Checked even when the /dev/shm case was skipped, since other cases could have left drafts
  // there only if TMPDIR pointed there.
  if (fs::is_directory(otherDisk)) {
    EXPECT_TRUE(entriesStartingWith(otherDisk, "zuvo-duzov-document-").empty());
  }
}

TEST_F(SalesDocumentTest, RefusesBadArgumentsAndLockedRecordsBeforeAnyDialog) {
  json noTickets = salesPlan();
  // Removing block 3 takes the ticket table out of the plan, and the refusal must name "tickets".
  noTickets["blocks"].erase(3);
  const struct {
    json args;
    const char* named;
  } cases[] = {
      {args(noTickets), "tickets"},
      {args(salesPlan(), "14-12-2026"), "fromDay"},
      {args(salesPlan(), "", "yesterday"), "toDay"},
      {[&] {
         json a = args(salesPlan());
         // An empty passphrase list is refused as well.
         a["passphrases"] = "[]";
         return a;
       }(),
       "passphrases"},
      {[&] {
         json a = args(salesPlan());
         a["job"] = "";
         return a;
       }(),
       "job"},
  };
  dialogs.answer = root.path() / "sales.pdf";
  for (const auto& c : cases) {
    const Result<json> reply = call("save_sales_document", c.args);
    ASSERT_FALSE(reply.ok()) << c.args;
    EXPECT_NE(reply.error().find(c.named), std::string::npos) << reply.error();
  }

  ASSERT_TRUE(call("data_key_status").ok());
  // While the record threads are stopped, the keeper is replaced by a fresh one and its key file
  // is rewritten with the Base64 of a default DataKey. The next save must then fail with an error
  // containing "locked".
  restartRecords([&] {
    keeper = keyFileKeeper(root.path() / "config" / kDataKeyFileName);
    std::ofstream(root.path() / "config" / kDataKeyFileName, std::ios::trunc)
        << dataKeyBase64(DataKey{}) << "\n";
  });
  const Result<json> locked = call("save_sales_document", args(salesPlan()));
  ASSERT_FALSE(locked.ok());
  EXPECT_NE(locked.error().find("locked"), std::string::npos) << locked.error();
  // The refusal comes before any Save dialog opens, and no file is written.
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_FALSE(fs::exists(root.path() / "sales.pdf"));
  // A refused document frees its name.
  EXPECT_EQ(call("sales_document_progress", {{"job", "sales-1"}}).value(), json(nullptr));
}

}  // namespace
}  // namespace duzov::testing
