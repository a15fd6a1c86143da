/*
 * Tests ReportDocument, which builds a PDF from calls made in order: create, then title, headings,
 * summary lines, a table head and rows, then finish. Each test reads the written file back with
 * the poppler tools through toolOutput and pdfText. The checks cover every Indian script and the
 * rupee sign coming out as text in embedded fonts, and tables breaking across pages without losing
 * rows. They also cover malformed cells still giving a document, widths agreeing however they are
 * measured, and an absent folder being named in the error.
 */
#include "documents/report_document.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "documents/document_fonts.hpp"
#include "fake_machine.hpp"
#include "test_files.hpp"

namespace duzov::testing {
namespace {

// pdffonts' table as rows of fields: name, type…, emb, sub, uni, object, generation.
std::vector<std::vector<std::string>> pdfFonts(const fs::path& file) {
  // stderr is folded in, so a tool that cannot run prints no dashed rule and yields no rows. The
  // caller then asks whether poppler-utils is installed.
  std::istringstream lines(toolOutput("pdffonts '" + file.string() + "' 2>&1"));
  std::vector<std::vector<std::string>> fonts;
  std::string line;
  bool pastRule = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("----")) {
      pastRule = true;
      continue;
    }
    if (!pastRule) continue;
    std::istringstream fields(line);
    std::vector<std::string> row;
    // Fields split on whitespace, so a font type of two words becomes two fields, and callers
    // therefore index from a row's end.
    for (std::string field; fields >> field;) row.push_back(field);
    if (!row.empty()) fonts.push_back(row);
  }
  return fonts;
}

std::unique_ptr<ReportDocument> openDocument(const fs::path& file, std::string_view title) {
  Result<std::unique_ptr<ReportDocument>> document = ReportDocument::create(file, title);
  // On failure the error is recorded as a non-fatal failure and nullptr is returned, so each
  // caller stops at its own ASSERT_NE.
  EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error());
  return document.ok() ? std::move(document).value() : nullptr;
}

const std::vector<DocumentColumn> kLedgerColumns = {
    {"Person", 30}, {"Phone", 85}, {"Date", 140}, {"Amount (₹)", 183}};

// Names and notes as people at a counter type them, with the vowel signs written before their
// consonant, conjuncts and two-part vowels that shaping has to get right.
struct ScriptName {
  std::string script;
  std::string postScriptFamily;
  std::string name;
};

// Each name's font is found by its PostScript family, and Odia's family is named NotoSansOriya.
const std::vector<ScriptName> kNames = {
    {"Devanagari", "NotoSansDevanagari", "रमेश कुमार"},
    {"Bengali", "NotoSansBengali", "সুমিত্রা দাস"},
    {"Gurmukhi", "NotoSansGurmukhi", "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ"},
    {"Gujarati", "NotoSansGujarati", "ભાવેશ પટેલ"},
    {"Odia", "NotoSansOriya", "ସୁଭାଷ ମହାନ୍ତି"},
    {"Tamil", "NotoSansTamil", "முருகன் செல்வம்"},
    {"Telugu", "NotoSansTelugu", "వెంకట రావు"},
    {"Kannada", "NotoSansKannada", "ಹಾಲು ಮತ್ತು ಮೊಸರು"},
    {"Malayalam", "NotoSansMalayalam", "അനിൽ കുമാർ"},
};

TEST(ReportDocument, SetsEveryIndianScriptAndTheRupeeSignAsTextWithEmbeddedFonts) {
  const Status fonts = checkDocumentFonts();
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  TemporaryFolder folder;
  const fs::path file = folder.path() / "ledger.pdf";
  std::unique_ptr<ReportDocument> document = openDocument(file, "Commission Ledger");
  ASSERT_NE(document, nullptr);
  document->titleBlock({"Commission Ledger", "01/04/2026 – 31/03/2027", "Generated: today"});
  document->heading("Summary");
  document->summaryLine("Total Commission", "₹11,110.50");
  document->heading("Entries");
  document->tableHead(kLedgerColumns, 8);
  int rupees = 1000;
  for (const ScriptName& entry : kNames) {
    const std::vector<std::string> cells = {entry.name, "98450 12345", "14/03/2026",
                                            "₹" + std::to_string(rupees++) + ".50"};
    document->tableRow(kLedgerColumns, cells);
  }
  document->totalBar("Total Commission", "₹11,110.50");
  const Status finished = document->finish();
  ASSERT_TRUE(finished.ok()) << finished.error();

  const std::string text = pdfText(file);
  for (const ScriptName& entry : kNames) {
    EXPECT_NE(text.find(entry.name), std::string::npos)
        << entry.script << " name " << entry.name << " not given back by pdftotext:\n"
        << text;
  }
  for (const char* amount : {"Amount (₹)", "₹11,110.50", "₹1000.50", "₹1008.50"}) {
    EXPECT_NE(text.find(amount), std::string::npos) << amount << " not in:\n" << text;
  }
  // Neither "Rs." put in place of ₹ nor a "?" for an unset character may appear.
  EXPECT_EQ(text.find("Rs."), std::string::npos);
  EXPECT_EQ(text.find('?'), std::string::npos) << text;

  const std::vector<std::vector<std::string>> listed = pdfFonts(file);
  ASSERT_FALSE(listed.empty()) << "pdffonts listed no font (poppler-utils installed?)";
  for (const std::vector<std::string>& font : listed) {
    // The last five fields are emb, sub, uni, object and generation, so emb sits five from the end
    // and uni three.
    ASSERT_GE(font.size(), 6U);
    EXPECT_EQ(font[font.size() - 5], "yes") << font[0] << " is not embedded";
    EXPECT_EQ(font[font.size() - 3], "yes") << font[0] << " has no ToUnicode map";
  }
  auto listedFamily = [&](const std::string& family) {
    for (const std::vector<std::string>& font : listed) {
      // Embedded subsets carry a tag before "+". The "-" after the family keeps "NotoSans" from
      // matching NotoSansTamil and the other script families.
      if (font[0].find("+" + family + "-") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(listedFamily("NotoSans")) << "Latin text and ₹ not set in Noto Sans";
  for (const ScriptName& entry : kNames) {
    EXPECT_TRUE(listedFamily(entry.postScriptFamily))
        << entry.script << " not set in " << entry.postScriptFamily;
  }
}

TEST(ReportDocument, RowsPastTheBottomContinueOnTheNextPageInOrderNoneLostOrRepeated) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  std::unique_ptr<ReportDocument> document = openDocument(file, "Ticket Sales Report");
  ASSERT_NE(document, nullptr);
  document->titleBlock({"Ticket Sales Report", "March 2026", "Generated: today"});
  document->heading("All Transactions");
  const std::vector<DocumentColumn> columns = {{"Ticket No.", 33}, {"Amount (₹)", 179}};
  document->tableHead(columns, 8);
  constexpr int kRows = 100;
  for (int i = 1; i <= kRows; ++i) {
    char serial[32];
    std::snprintf(serial, sizeof serial, "20260314-ZUVO-%03d", i);
    document->tableRow(columns, std::vector<std::string>{serial, "₹120.00"});
  }
  ASSERT_TRUE(document->finish().ok());

  const std::string pages = toolOutput("pdfinfo '" + file.string() + "' 2>&1");
  ASSERT_NE(pages.find("Pages:"), std::string::npos) << pages;
  // The six characters of "Pages:" are stepped over, and stoi skips the spaces after them.
  const int pageCount = std::stoi(pages.substr(pages.find("Pages:") + 6));
  EXPECT_EQ(pageCount, document->pageCount());
  ASSERT_GE(pageCount, 3) << "a hundred rows of 7 mm fill more than two A4 pages";

  // next runs across all pages, so a lost, repeated or out-of-order row makes some serial differ
  // from it. It also ends next short of or past 101.
  int next = 1;
  for (int page = 1; page <= pageCount; ++page) {
    const std::string text = pdfText(file, page);
    int onPage = 0;
    for (std::size_t at = text.find("20260314-ZUVO-"); at != std::string::npos;
         at = text.find("20260314-ZUVO-", at + 1)) {
      // The prefix is fourteen characters, and %03d pads the number to three digits, so these
      // three characters are the row number.
      EXPECT_EQ(std::stoi(text.substr(at + 14, 3)), next) << "page " << page;
      next += 1;
      onPage += 1;
    }
    EXPECT_GT(onPage, 0) << "page " << page << " has no row";
    // The amount is the same text on every row, shaped once and drawn again each time.
    int amounts = 0;
    for (std::size_t at = text.find("₹120.00"); at != std::string::npos;
         at = text.find("₹120.00", at + 1)) {
      amounts += 1;
    }
    // One amount per serial shows each row drew its cell although the same shaped text is reused.
    EXPECT_EQ(amounts, onPage) << "page " << page << ":\n" << text;
  }
  EXPECT_EQ(next, kRows + 1);
}

TEST(ReportDocument, HostileCellsStillMakeADocument) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "expenses.pdf";
  // The title holds a newline and a byte that is not valid UTF-8, and create must still succeed.
  std::unique_ptr<ReportDocument> document = openDocument(file, "Expenses\n\xff");
  ASSERT_NE(document, nullptr);
  const std::vector<DocumentColumn> columns = {{"Note", 60}, {"Amount", 179}};
  document->tableHead(columns, 8);
  const std::vector<std::vector<std::string>> rows = {
      {"line one\nline two", "₹1.00"},
      {"bytes \xff\xfe that are not text", "₹2.00"},
      {"", ""},
      {"<b>markup</b> & \"quotes\" 🎟️", "NaN"},
      {std::string(2000, 'W'), "₹3.00"},
      {std::string("nul\0inside", 10), "1e309"},
      {std::string(100000, 'x'), "\t\r\n"},
      {"one cell only"},
      {"three", "cells", "for two columns"},
  };
  for (const std::vector<std::string>& row : rows) document->tableRow(columns, row);
  const Status finished = document->finish();
  ASSERT_TRUE(finished.ok()) << finished.error();
  const std::string text = pdfText(file);
  // A newline and a NUL each come back as a space, text after invalid bytes survives, and markup
  // is shown literally.
  for (const char* shown : {"line one line two", "that are not text", "<b>markup</b> & \"quotes\"",
                            "one cell only", "₹3.00", "nul inside", "1e309"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in:\n" << text;
  }
  // The third cell has no column, so it is not drawn.
  EXPECT_EQ(text.find("for two columns"), std::string::npos);
}

// The first plain text of a font is set by a layout, later ones are shaped straight in the face
// it found: both ways give a text the same width, in every weight and size, and a text with a
// letter beyond ASCII still goes through the layout.
TEST(ReportDocument, PlainTextMeasuresTheSameShapedStraightOrByALayout) {
  TemporaryFolder folder;
  const char* const texts[] = {"20260314-ZUVO-001", "14/03/2026  10:05", "CASH",
                               "AVATAR Ty.",        "₹150.00",           "रमेश 12"};
  const TextStyle styles[] = {{false, 8, 70}, {true, 9, 50}, {false, 13, 40}};
  for (const TextStyle style : styles) {
    for (const char* text : texts) {
      // A fresh document sets `text` first, by a layout; another sets it after "0".
      std::unique_ptr<ReportDocument> first = openDocument(folder.path() / "first.pdf", "A");
      std::unique_ptr<ReportDocument> later = openDocument(folder.path() / "later.pdf", "B");
      ASSERT_TRUE(first && later);
      const double byLayout = first->textWidth(text, style);
      // Measuring "0" first makes `later` find its face, so the next text is shaped straight in
      // it.
      later->textWidth("0", style);
      EXPECT_DOUBLE_EQ(later->textWidth(text, style), byLayout) << text;
      // Seen twice, a text is kept shaped: it keeps its width.
      EXPECT_DOUBLE_EQ(later->textWidth(text, style), byLayout) << text;
      // A zero width would let the equalities pass on text that was never set.
      EXPECT_GT(byLayout, 0) << text;
    }
  }
}

TEST(ReportDocument, AFolderThatIsNotThereIsNamedInTheError) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "gone" / "sales.pdf";
  const Result<std::unique_ptr<ReportDocument>> document =
      ReportDocument::create(file, "Ticket Sales Report");
  ASSERT_FALSE(document.ok());
  EXPECT_NE(document.error().find(file.string()), std::string::npos) << document.error();
  EXPECT_NE(document.error().find("folder"), std::string::npos) << document.error();
}

}  // namespace
}  // namespace duzov::testing
