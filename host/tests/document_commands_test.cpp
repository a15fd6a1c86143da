/*
 * Drives the host's save_report_document command through the test host. A JSON plan goes in as a
 * string beside a proposed file name, and the fake Save dialog answers with a path or with a
 * cancel. Checks then read the dialog's recorded requests and the written PDF's raw text.
 */
#include "documents/document_commands.hpp"

#include <gtest/gtest.h>

#include "test_files.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

// A plan with a heading, a two-row table in Kannada and Devanagari script and a total, but no
// tickets block.
json ledgerPlan() {
  return json::parse(R"plan({
    "title": "Commission Ledger", "periodLabel": "March 2026", "generatedLine": "Generated: now",
    "blocks": [
      {"heading": "Commissions"},
      {"table": {"columns": [{"title": "Person", "x": 30}, {"title": "Amount (₹)", "x": 183}],
                 "bodySize": 8, "rows": [["ಹಾಲು ಮತ್ತು ಮೊಸರು", "₹50.00"], ["अनिल", "₹20.00"]]}},
      {"total": ["Total Commission", "₹70.00"]}
    ]
  })plan");
}

json documentArgs(const json& plan) {
  // The plan is passed as JSON text, so the command parses it itself; this is why a case below can
  // hand it broken JSON.
  return {{"defaultName", "commission-ledger-2026-03.pdf"}, {"plan", plan.dump()}};
}

TEST_F(HostTest, APlannedReportIsWrittenToTheChosenFile) {
  dialogs.answer = root.path() / "ledger.pdf";
  EXPECT_EQ(call("save_report_document", documentArgs(ledgerPlan())).value(), json(true));
  ASSERT_EQ(dialogs.saveRequests.size(), 1U);
  EXPECT_EQ(dialogs.saveRequests[0].proposedName, "commission-ledger-2026-03.pdf");
  // The filter extension is given without its dot.
  EXPECT_EQ(dialogs.saveRequests[0].filterExt, "pdf");
  const std::string text = pdfRawText(root.path() / "ledger.pdf");
  for (const char* line :
       {"Commission Ledger", "ಹಾಲು ಮತ್ತು ಮೊಸರು ₹50.00", "अनिल ₹20.00", "Total Commission ₹70.00"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " not in:\n" << text;
  }
  // The document is first written to a .part file beside the target, and none of it may be left
  // after a success.
  EXPECT_FALSE(fs::exists(root.path() / "ledger.pdf.part"));
}

TEST_F(HostTest, CancellingTheReportsDialogAnswersFalseAndWritesNothing) {
  dialogs.answer.reset();
  EXPECT_EQ(call("save_report_document", documentArgs(ledgerPlan())).value(), json(false));
  EXPECT_EQ(dialogs.saveRequests.size(), 1U);
  EXPECT_TRUE(fs::is_empty(root.path() / "app"));
}

// The old file is kept because the write fails on the side file before the chosen file is touched.
TEST_F(HostTest, AReportThatCannotBeWrittenLeavesTheFileThatWasThere) {
  writeBytes(root.path() / "ledger.pdf", "the older ledger");
  // The document goes beside the chosen file first; a folder where it would go stops it.
  fs::create_directories(root.path() / "ledger.pdf.part" / "in-the-way");
  dialogs.answer = root.path() / "ledger.pdf";
  const Result<json> answer = call("save_report_document", documentArgs(ledgerPlan()));
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().find("ledger.pdf"), std::string::npos) << answer.error();
  EXPECT_EQ(readBytes(root.path() / "ledger.pdf"), "the older ledger");
}

// None of these cases records a save request, so the plan is checked before the dialog is asked. A
// tickets block is refused by this command even though a document plan allows one.
TEST_F(HostTest, APlanThatIsNotOneOrAsksForTicketsIsRefusedBeforeAnyDialog) {
  json withTickets = ledgerPlan();
  withTickets["blocks"].push_back(json::parse(R"({"tickets": {
      "heading": "All Transactions", "sectionBreak": 240, "gapAfter": 4,
      "columns": [{"title": "Ticket No.", "x": 33}], "bodySize": 8, "countFields": [],
      "joiner": "+", "currencySymbol": "₹", "leaveOut": []}})"));
  const struct {
    std::string plan;
    const char* named;
  } cases[] = {
      {"{not json", "not JSON"},
      {"[]", "not a JSON object"},
      {R"({"title": "T", "periodLabel": "P", "generatedLine": "G", "blocks": [{"gap": "x"}]})",
       "block 1"},
      {withTickets.dump(), "tickets"},
  };
  dialogs.answer = root.path() / "ledger.pdf";
  for (const auto& c : cases) {
    const Result<json> answer =
        call("save_report_document", {{"defaultName", "r.pdf"}, {"plan", c.plan}});
    ASSERT_FALSE(answer.ok()) << c.plan;
    EXPECT_NE(answer.error().find(c.named), std::string::npos) << answer.error();
  }
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_FALSE(fs::exists(root.path() / "ledger.pdf"));
}

}  // namespace
}  // namespace duzov::testing
