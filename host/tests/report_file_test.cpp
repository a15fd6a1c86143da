/*
 * Tests the save_report_file command. Its arguments carry a proposed name, a file filter and
 * Base64 data. The host checks the data, asks the fake dialogs for a path and writes the decoded
 * bytes there. The cases are exact bytes, cancelling, replacing, empty data, invalid Base64 and an
 * absent folder.
 */
#include "files/report_file.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

json reportArgs(const std::string& dataB64) {
  return {{"defaultName", "ticket-report-2026-12-15.pdf"},
          {"dataB64", dataB64},
          {"filterName", "PDF Document"},
          {"filterExt", "pdf"}};
}

TEST_F(HostTest, ReportGoesToTheChosenFileWithTheExactBytes) {
  dialogs.answer = root.path() / "report.pdf";
  EXPECT_EQ(call("save_report_file", reportArgs("JVBERi0xLjQK/+8A")).value(), json(true));
  // The length is given because the twelve bytes end in a NUL. Their 0xFF, 0xEF and NUL would
  // change under any text conversion.
  EXPECT_EQ(readBytes(root.path() / "report.pdf"), std::string("%PDF-1.4\n\xFF\xEF\x00", 12));
  ASSERT_EQ(dialogs.saveRequests.size(), 1U);
  EXPECT_EQ(dialogs.saveRequests[0].proposedName, "ticket-report-2026-12-15.pdf");
  EXPECT_EQ(dialogs.saveRequests[0].filterName, "PDF Document");
  EXPECT_EQ(dialogs.saveRequests[0].filterExt, "pdf");
}

TEST_F(HostTest, CancellingAnswersFalseAndWritesNothing) {
  dialogs.answer.reset();
  EXPECT_EQ(call("save_report_file", reportArgs("TWFu")).value(), json(false));
  EXPECT_EQ(dialogs.saveRequests.size(), 1U);
  // A cancelled dialog leaves the app folder empty and makes no roaming folder.
  EXPECT_TRUE(fs::is_empty(root.path() / "app"));
  EXPECT_FALSE(fs::exists(root.path() / "roaming"));
}

TEST_F(HostTest, AnExistingReportIsReplacedEntirely) {
  writeBytes(root.path() / "old.xlsx", std::string(500, 'o'));
  dialogs.answer = root.path() / "old.xlsx";
  EXPECT_EQ(call("save_report_file", reportArgs("TWFu")).value(), json(true));
  // The 500-byte file becomes three bytes, so old content is truncated, not overwritten in place.
  EXPECT_EQ(readBytes(root.path() / "old.xlsx"), "Man");
}

TEST_F(HostTest, EmptyDocumentWritesAnEmptyFile) {
  dialogs.answer = root.path() / "empty.pdf";
  EXPECT_EQ(call("save_report_file", reportArgs("")).value(), json(true));
  EXPECT_TRUE(fs::exists(root.path() / "empty.pdf"));
  EXPECT_EQ(readBytes(root.path() / "empty.pdf"), "");
}

TEST_F(HostTest, InvalidBase64IsRefusedBeforeAnyDialog) {
  dialogs.answer = root.path() / "never.pdf";
  for (const char* invalid : {"TWE", "TWFu\nTWFu", "TWF="}) {
    const Result<json> answer = call("save_report_file", reportArgs(invalid));
    EXPECT_FALSE(answer.ok()) << invalid;
  }
  // No save request was made, so the data is refused before any dialog opens.
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_FALSE(fs::exists(root.path() / "never.pdf"));
}

TEST_F(HostTest, AReportIntoAMissingFolderFailsWithTheSystemText) {
  dialogs.answer = root.path() / "missing" / "r.pdf";
  EXPECT_EQ(errorOf("save_report_file", reportArgs("TWFu")),
            "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(root.path() / "missing"));
}

}  // namespace
}  // namespace duzov::testing
