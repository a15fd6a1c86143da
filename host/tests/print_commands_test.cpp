/*
 * Drives the print commands through the host's call path against a FakePrinting that records each
 * dialog it is asked to show and each print it is asked to make, and answers with whatever the
 * test put in dialogAnswer and printAnswer. An unset dialogAnswer plays a cancelled dialog. Chosen
 * printers persist in printers.json in the app folder between calls, so later calls in one test
 * see what earlier calls saved. Each test checks the JSON answer, the recorded dialogs and prints,
 * and the saved choices.
 */
#include "printing/print_commands.hpp"

#include <gtest/gtest.h>

#include "fake_printing.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

// The paper is the ticket roll, so a saved choice equals a fresh fileChoice with the same printer
// and output and the print records can be compared to it whole.
PrinterChoice fileChoice(const std::string& printer, const std::string& output) {
  PrinterChoice choice;
  choice.printer = printer;
  choice.settings = {{"printer", printer}, {"output-uri", output}};
  choice.paper = rollPaper(PrintKind::ticket);
  return choice;
}

// Pointing the context at the fake is what gives the commands a print back end; the last test runs
// without it and gets an error instead.
class PrintCommands : public HostTest {
 protected:
  PrintCommands() { context.printing = &printing; }

  // By default the ticket uses the saved printer and is 90 mm long.
  Result<json> printTicket(const std::string& choose = "saved", const std::string& length = "90") {
    return call(
        "print_document",
        {{"kind", "ticket"}, {"document", kTicket}, {"choose", choose}, {"lengthMm", length}});
  }

  static constexpr const char* kTicket = "<!DOCTYPE html><p>20250314-ZUVO-001</p>";

  FakePrinting printing;
};

// Only the first ticket, with nothing saved yet, shows a dialog; that dialog has no current
// choice, is not choose-only, and offers the ticket roll.
TEST_F(PrintCommands, TheFirstTicketAsksOnceAndTheNextPrintWithoutADialog) {
  printing.dialogAnswer = fileChoice("Print to File", "file:///tmp/first.pdf");
  const Result<json> first = printTicket();
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), (json{{"printed", true}, {"printer", "Print to File"}}));
  ASSERT_EQ(printing.dialogs.size(), 1u);
  EXPECT_FALSE(printing.dialogs[0].current.has_value());
  EXPECT_FALSE(printing.dialogs[0].chooseOnly);
  EXPECT_EQ(printing.dialogs[0].paper, rollPaper(PrintKind::ticket));

  // A different dialog answer proves the next two prints take the saved printer, since this one
  // would show up in the prints if a dialog were shown.
  printing.dialogAnswer = fileChoice("Never asked", "file:///tmp/never.pdf");
  for (const char* length : {"120.5", ""}) {
    ASSERT_TRUE(printTicket("saved", length).ok());
  }
  EXPECT_EQ(printing.dialogs.size(), 1u);
  ASSERT_EQ(printing.prints.size(), 3u);
  for (const auto& print : printing.prints) {
    EXPECT_EQ(print.printer, fileChoice("Print to File", "file:///tmp/first.pdf"));
    EXPECT_EQ(print.document, kTicket);
  }
  // Each roll is as long as the given length plus its margins, rounded up to whole millimetres: 90
  // gives 94 and 120.5 gives 125. An empty length gives 297.
  EXPECT_DOUBLE_EQ(printing.prints[0].paper.heightMm, 94);
  EXPECT_DOUBLE_EQ(printing.prints[1].paper.heightMm, 125);
  EXPECT_DOUBLE_EQ(printing.prints[2].paper.heightMm, 297);
  // get_printer reports the saved printer and its paper's label; a kind with nothing saved gives
  // null.
  EXPECT_EQ(call("get_printer", {{"kind", "ticket"}}).value(),
            (json{{"printer", "Print to File"}, {"paper", "58 mm receipt roll"}}));
  EXPECT_EQ(call("get_printer", {{"kind", "summary"}}).value(), json(nullptr));
}

// With no dialog answer the dialog counts as cancelled; nothing prints and printers.json is never
// written.
TEST_F(PrintCommands, ACancelledDialogPrintsNothingAndRemembersNothing) {
  const Result<json> answer = printTicket();
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(answer.value(), (json{{"printed", false}, {"cancelled", true}}));
  EXPECT_TRUE(printing.prints.empty());
  EXPECT_FALSE(fs::exists(appDir() / "printers.json"));
}

// A saved printer that fails is tried once, and its message is wrapped with the printer's name. No
// dialog is offered as a fallback.
TEST_F(PrintCommands, AFailedPrintSaysWhyAndIsNotTriedAgain) {
  PrinterChoices saved;
  saved.ticket = fileChoice("Gone Printer", "");
  ASSERT_TRUE(writePrinterChoices(context, saved).ok());
  printing.printAnswer = Error{"Printer Gone Printer not found"};

  const Result<json> answer = printTicket();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(),
            "The printer \"Gone Printer\" did not print: Printer Gone Printer not found");
  EXPECT_EQ(printing.prints.size(), 1u);
  EXPECT_TRUE(printing.dialogs.empty());
}

// Asking for the dialog on purpose shows the saved ticket choice as current, prints on the new
// answer, and saves it for the ticket only; the summary choice stays as it was.
TEST_F(PrintCommands, TheDialogAsAWayOutReplacesOnlyThatKindsPrinter) {
  PrinterChoices saved;
  saved.ticket = fileChoice("Gone Printer", "");
  saved.summary = fileChoice("Summary Printer", "file:///tmp/summary.pdf");
  ASSERT_TRUE(writePrinterChoices(context, saved).ok());
  printing.dialogAnswer = fileChoice("Print to File", "file:///tmp/again.pdf");

  ASSERT_TRUE(printTicket("dialog").ok());
  ASSERT_EQ(printing.dialogs.size(), 1u);
  EXPECT_EQ(printing.dialogs[0].current, saved.ticket);
  ASSERT_EQ(printing.prints.size(), 1u);
  EXPECT_EQ(printing.prints[0].printer.printer, "Print to File");
  const PrinterChoices now = readPrinterChoices(context);
  EXPECT_EQ(now.ticket, printing.dialogAnswer);
  EXPECT_EQ(now.summary, saved.summary);
}

// Only the ticket is saved, so the first summary page asks once and the second uses what it saved.
// print_page sends no document and prints on the 80 mm summary roll at 297 mm, leaving the ticket
// choice alone.
TEST_F(PrintCommands, TheSummaryPrintsTheWindowsPageOnItsOwnPrinter) {
  PrinterChoices saved;
  saved.ticket = fileChoice("Ticket Printer", "");
  ASSERT_TRUE(writePrinterChoices(context, saved).ok());
  PrinterChoice summary = fileChoice("Summary Printer", "file:///tmp/summary.pdf");
  summary.paper = rollPaper(PrintKind::summary);
  printing.dialogAnswer = summary;

  for (int i = 0; i < 2; ++i) {
    const Result<json> answer = call("print_page", {{"kind", "summary"}, {"choose", "saved"}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer.value()["printer"], "Summary Printer");
  }
  ASSERT_EQ(printing.dialogs.size(), 1u);
  EXPECT_EQ(printing.dialogs[0].paper, rollPaper(PrintKind::summary));
  ASSERT_EQ(printing.prints.size(), 2u);
  EXPECT_FALSE(printing.prints[1].document.has_value());
  EXPECT_DOUBLE_EQ(printing.prints[1].paper.widthMm, 80);
  EXPECT_DOUBLE_EQ(printing.prints[1].paper.heightMm, 297);
  EXPECT_EQ(readPrinterChoices(context).ticket, saved.ticket);
}

// A folder where printers.json should be makes saving fail. The print still goes out, and the
// answer carries a warning naming the file.
TEST_F(PrintCommands, AChoiceThatCannotBeSavedStillPrintsAndSaysSo) {
  fs::create_directories(appDir() / "printers.json" / "in-the-way");
  printing.dialogAnswer = fileChoice("Print to File", "file:///tmp/x.pdf");
  const Result<json> answer = printTicket();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer.value()["printed"], true);
  EXPECT_NE(answer.value()["warning"].get<std::string>().find("printers.json"), std::string::npos);
  EXPECT_EQ(printing.prints.size(), 1u);
}

// choose_printer shows a choose-only dialog on the summary roll and prints nothing. A cancel then
// answers null and keeps the earlier choice.
TEST_F(PrintCommands, ChoosingPrintsNothingAndACancelKeepsTheChoice) {
  printing.dialogAnswer = fileChoice("Summary Printer", "file:///tmp/s.pdf");
  const Result<json> chosen = call("choose_printer", {{"kind", "summary"}});
  ASSERT_TRUE(chosen.ok()) << chosen.error();
  EXPECT_EQ(chosen.value(),
            (json{{"printer", "Summary Printer"}, {"paper", "58 mm receipt roll"}}));
  ASSERT_EQ(printing.dialogs.size(), 1u);
  EXPECT_TRUE(printing.dialogs[0].chooseOnly);
  EXPECT_EQ(printing.dialogs[0].paper, rollPaper(PrintKind::summary));

  printing.dialogAnswer.reset();
  EXPECT_EQ(call("choose_printer", {{"kind", "summary"}}).value(), json(nullptr));
  EXPECT_TRUE(printing.prints.empty());
  EXPECT_EQ(readPrinterChoices(context).summary->printer, "Summary Printer");
}

// Every bad argument must be refused before any dialog or print happens, which the empty records
// at the end confirm.
TEST_F(PrintCommands, ArgumentsAreCheckedBeforeAnythingShows) {
  const std::string ticket = kTicket;
  const auto printArgs = [&](const std::string& kind, const std::string& document,
                             const std::string& choose, const std::string& length) {
    return json{{"kind", kind}, {"document", document}, {"choose", choose}, {"lengthMm", length}};
  };
  // A document one byte over 8 MiB is refused, as is a length that overflows a double (1e400), is
  // negative, or carries a unit.
  const std::vector<std::pair<json, std::string>> cases{
      {printArgs("Ticket", ticket, "saved", ""), "kind must be"},
      {printArgs("ticket", "", "saved", ""), "document must be"},
      {printArgs("ticket", std::string(8 * 1024 * 1024 + 1, 'x'), "saved", ""), "document must be"},
      {printArgs("ticket", ticket, "always", ""), "choose must be"},
      {printArgs("ticket", ticket, "saved", "abc"), "lengthMm must be"},
      {printArgs("ticket", ticket, "saved", "-4"), "lengthMm must be"},
      {printArgs("ticket", ticket, "saved", "12mm"), "lengthMm must be"},
      {printArgs("ticket", ticket, "saved", "1e400"), "lengthMm must be"},
  };
  for (const auto& [args, expected] : cases) {
    const Result<json> answer = call("print_document", args);
    ASSERT_FALSE(answer.ok()) << expected;
    EXPECT_NE(answer.error().find(expected), std::string::npos) << answer.error();
  }
  EXPECT_FALSE(call("print_page", {{"kind", "summary"}, {"choose", ""}}).ok());
  EXPECT_FALSE(call("choose_printer", {{"kind", ""}}).ok());
  EXPECT_FALSE(call("get_printer", {{"kind", "receipt"}}).ok());
  EXPECT_TRUE(printing.dialogs.empty());
  EXPECT_TRUE(printing.prints.empty());
}

// The plain HostTest fixture sets no printing back end.
TEST_F(HostTest, PrintingNeedsAPrintBackEnd) {
  const Result<json> answer = call("print_page", {{"kind", "summary"}, {"choose", "saved"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Printing is not available in this host");
}

}  // namespace
}  // namespace duzov::testing
