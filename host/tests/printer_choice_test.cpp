/*
 * Checks how printer choices turn into text and back, how a damaged choice is dropped without
 * losing the other kind, and how long a roll paper is cut for a given content length. The host
 * tests then read and write the choices as printers.json in the app folder. A file that cannot be
 * read or parsed reads as no choices at all.
 */
#include "printing/printer_choice.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

// Quotes, a non-ASCII mark, a space in the output URI and a paper that is no roll all go through
// the round trip.
PrinterChoice receiptPrinter() {
  PrinterChoice choice;
  choice.printer = "TM-T20 \"front\" ✓";
  choice.settings = {{"printer", choice.printer},
                     {"output-uri", "file:///tmp/a b/ticket.pdf"},
                     {"cups-media", "X58MMY3276MM"}};
  choice.paper =
      PaperChoice{"na_letter", "US Letter", "Letter", 215.9, 279.4, 6.35, 6.35, 6.35, 6.35, true};
  return choice;
}

fs::path printersFileIn(const fs::path& appDir) { return appDir / "printers.json"; }

TEST(PrinterChoices, WhatIsWrittenReadsBackTheSame) {
  PrinterChoices choices;
  choices.ticket = receiptPrinter();
  // Only the ticket is set, so the summary must read back as absent rather than as an empty
  // choice.
  const std::optional<PrinterChoices> read = parsePrinterChoices(serialisePrinterChoices(choices));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, choices);
  EXPECT_FALSE(read->summary.has_value());
}

// One damaged file and whether its ticket choice should survive parsing.
struct DamagedCase {
  const char* name;
  std::string text;
  bool ticketKept;  // the summary's member is damaged in every case; the ticket's in some
};

// Names each parameterised case by its name in test output.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedKinds : public ::testing::TestWithParam<DamagedCase> {};

// A good ticket choice beside a damaged summary choice.
std::string withSummary(const std::string& summary, const std::string& ticketPaper = "") {
  // The ticket's default paper is A4 with 5 mm margins, which parses; a caller can pass a damaged
  // paper instead.
  const std::string paper = ticketPaper.empty()
                                ? R"({"name":"iso_a4","width_mm":210,"height_mm":297,)"
                                  R"("top_mm":5,"bottom_mm":5,"left_mm":5,"right_mm":5})"
                                : ticketPaper;
  return R"({"ticket":{"printer":"P","settings":{"a":"b"},"paper":)" + paper + R"(},"summary":)" +
         summary + "}";
}

TEST_P(DamagedKinds, ADamagedChoiceIsNoChoiceAndLeavesTheOtherKind) {
  const std::optional<PrinterChoices> read = parsePrinterChoices(GetParam().text);
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->summary.has_value());
  EXPECT_EQ(read->ticket.has_value(), GetParam().ticketKept);
}

// An 80 mm by 297 mm paper with margins that leave room to print, so a case fails only on what it
// leaves out.
const std::string kGoodPaper =
    R"({"name":"r","width_mm":80,"height_mm":297,"top_mm":4,"bottom_mm":4,"left_mm":6,"right_mm":6})";

// Side margins of 40 and 40 use up the whole 80 mm width. In the last case the ticket paper has no
// height, so neither kind survives, yet the file still parses.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedKinds,
    ::testing::Values(
        DamagedCase{"null", withSummary("null"), true},
        DamagedCase{"no_printer", withSummary(R"({"paper":)" + kGoodPaper + "}"), true},
        DamagedCase{"empty_printer", withSummary(R"({"printer":"","paper":)" + kGoodPaper + "}"),
                    true},
        DamagedCase{"no_paper", withSummary(R"({"printer":"P"})"), true},
        DamagedCase{
            "setting_not_text",
            withSummary(R"({"printer":"P","settings":{"n-copies":2},"paper":)" + kGoodPaper + "}"),
            true},
        DamagedCase{"width_as_text",
                    withSummary(R"({"printer":"P","paper":{"name":"r","width_mm":"80",)"
                                R"("height_mm":297,"top_mm":0,"bottom_mm":0,"left_mm":0,)"
                                R"("right_mm":0}})"),
                    true},
        DamagedCase{"side_margins_meet",
                    withSummary(R"({"printer":"P","paper":{"name":"r","width_mm":80,)"
                                R"("height_mm":297,"top_mm":0,"bottom_mm":0,"left_mm":40,)"
                                R"("right_mm":40}})"),
                    true},
        DamagedCase{"negative_margin",
                    withSummary(R"({"printer":"P","paper":{"name":"r","width_mm":80,)"
                                R"("height_mm":297,"top_mm":-1,"bottom_mm":0,"left_mm":0,)"
                                R"("right_mm":0}})"),
                    true},
        DamagedCase{"ticket_paper_of_no_height_too",
                    withSummary("7", R"({"name":"r","width_mm":58,"height_mm":0,"top_mm":0,)"
                                     R"("bottom_mm":0,"left_mm":0,"right_mm":0})"),
                    false}));

// Empty text, an array, null, a cut-off object, a lone string and trailing text all give no
// choices.
TEST(PrinterChoices, TextThatIsNoObjectIsNoChoices) {
  for (const char* text : {"", "[]", "null", "{\"ticket\":", "\"printers\"", "{} x"}) {
    EXPECT_FALSE(parsePrinterChoices(text).has_value()) << text;
  }
}

struct LengthCase {
  const char* name;
  PrintKind kind;
  // No value means the content length is unknown.
  std::optional<double> contentMm;
  double heightMm;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class RollLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RollLengths, ARollIsAsLongAsWhatIsPrintedPlusItsMargins) {
  const LengthCase& c = GetParam();
  const PaperChoice roll = rollPaper(c.kind);
  const PaperChoice paper = paperForPrint(roll, c.contentMm);
  EXPECT_DOUBLE_EQ(paper.heightMm, c.heightMm);
  EXPECT_DOUBLE_EQ(paper.widthMm, roll.widthMm);
  EXPECT_EQ(paper.name, roll.name);
}

// Each roll is the content plus its margins, rounded up to whole millimetres: 101.2 gives 106 on
// the ticket and 150 gives 158 on the summary. A length of 1 is raised to the 24 mm least and 1e9
// is cut to 2004. An unknown length or NaN gives 297.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollLengths,
    ::testing::Values(LengthCase{"ticket", PrintKind::ticket, 101.2, 106},
                      LengthCase{"summary", PrintKind::summary, 150, 158},
                      LengthCase{"too_short", PrintKind::ticket, 1, 24},
                      LengthCase{"too_long", PrintKind::ticket, 1e9, 2004},
                      LengthCase{"unknown", PrintKind::summary, std::nullopt, 297},
                      LengthCase{"not_a_number", PrintKind::ticket,
                                 std::numeric_limits<double>::quiet_NaN(), 297}));

// The 58 mm ticket roll leaves 48 mm printable between its side margins.
TEST(PrinterChoices, TheTicketRollIsFiftyEightMillimetresWithFortyEightPrintable) {
  const PaperChoice roll = rollPaper(PrintKind::ticket);
  EXPECT_DOUBLE_EQ(roll.widthMm, 58);
  EXPECT_DOUBLE_EQ(roll.widthMm - roll.leftMm - roll.rightMm, 48);
  const PaperChoice summary = rollPaper(PrintKind::summary);
  EXPECT_DOUBLE_EQ(summary.widthMm, 80);
  EXPECT_TRUE(isRollPaper(roll) && isRollPaper(summary));
}

// Letter is no roll, so a content length does not change it.
TEST(PrinterChoices, APaperThatIsNoRollKeepsItsLength) {
  const PaperChoice letter = receiptPrinter().paper;
  EXPECT_EQ(paperForPrint(letter, 80.0), letter);
}

// A missing file reads as no choices, and so does a cut-off one, because each read goes back to
// the file.
TEST_F(HostTest, ChoicesAreKeptBesidePathsJsonAndReadAfresh) {
  EXPECT_EQ(readPrinterChoices(context), PrinterChoices{});
  PrinterChoices choices;
  choices.summary = receiptPrinter();
  ASSERT_TRUE(writePrinterChoices(context, choices).ok());
  EXPECT_TRUE(fs::exists(printersFileIn(appDir())));
  EXPECT_EQ(readPrinterChoices(context), choices);

  writeBytes(printersFileIn(appDir()), "{\"summary\": ");
  EXPECT_EQ(readPrinterChoices(context), PrinterChoices{});
}

TEST_F(HostTest, AChoiceThatCannotBeSavedSaysWhichFile) {
  fs::create_directories(printersFileIn(appDir()) / "in-the-way");
  PrinterChoices choices;
  choices.ticket = receiptPrinter();
  const Status written = writePrinterChoices(context, choices);
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().find(printersFileIn(appDir()).string()), std::string::npos)
      << written.error();

  // With the executable's path reset there is nowhere to keep the file; writing fails and reading
  // gives no choices.
  executable.path.reset();
  EXPECT_FALSE(writePrinterChoices(context, choices).ok());
  EXPECT_EQ(readPrinterChoices(context), PrinterChoices{});
}

}  // namespace
}  // namespace duzov::testing
