#pragma once

// A report as a PDF written by Cairo with its text shaped by Pango (HarfBuzz), so names in any
// Indian script and the ₹ sign come out as themselves. The layout is the one the pages' reports
// have: a cursor moving down A4 pages in millimetres, a title block, headings, summary lines,
// tables and total bars. Each page goes to the file when the next begins, so a year's report
// takes no more memory than a page's.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace duzov {

// A table column: its title and the x (mm from the page's left edge) its cells are centred on.
struct DocumentColumn {
  std::string title;
  double x = 0;
};

// A colour as red, green and blue from 0 to 255.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// How a free-standing text is set: weight, size in points, grey from 0 (black) to 255.
struct TextStyle {
  bool bold = false;
  double size = 8;
  int grey = 0;
};

// The title block's lines.
struct DocumentTitle {
  std::string title;
  std::string periodLabel;
  std::string generatedLine;
};

class ReportDocument {
 public:
  enum class Align { left, centre, right };
  // Where y is on the text: its baseline, or the middle of a row as jsPDF puts it.
  enum class Anchor { baseline, middle };

  // A document written to `file` as its pages fill. Fails, naming the file, when it cannot be
  // created or the report fonts are missing.
  static Result<std::unique_ptr<ReportDocument>> create(const std::filesystem::path& file,
                                                        std::string_view title);

  ~ReportDocument();
  ReportDocument(const ReportDocument&) = delete;
  ReportDocument& operator=(const ReportDocument&) = delete;

  // How far down the current page the next thing goes, in mm.
  double y() const { return y_; }
  // Moves the cursor down by `mm` (a gap between sections).
  void advance(double mm) { y_ += mm; }

  void titleBlock(const DocumentTitle& title);
  // Starts a new page first when the cursor is past `threshold` (mm).
  void sectionBreak(double threshold);
  void heading(std::string_view text);
  // Label on the left, value on the right.
  void summaryLine(std::string_view label, std::string_view value);
  // A table's header bar; the rows that follow are set at `bodySize` points.
  void tableHead(std::span<const DocumentColumn> columns, double bodySize);
  // One row of the table begun by tableHead, on a new page past the bottom margin (the header
  // is not repeated there). Cells past the columns are left out.
  void tableRow(std::span<const DocumentColumn> columns, std::span<const std::string> cells);
  void totalBar(std::string_view label, std::string_view value);

  // Drawing parts for figures such as a chart, in mm on the current page; none moves the cursor.
  void label(std::string_view text, double x, double y, TextStyle style, Align align,
             Anchor anchor);
  // The width `text` takes in `style`, in mm.
  double textWidth(std::string_view text, TextStyle style);
  void fillBox(double x, double y, double width, double height, Rgb colour);
  // A hairline as wide as the tables' rules.
  void line(double x1, double y1, double x2, double y2, int grey);

  int pageCount() const { return pages_; }

  // Ends the last page and closes the file; an error names the file and what to do.
  Status finish();

 private:
  struct Drawing;

  ReportDocument(std::filesystem::path file, std::unique_ptr<Drawing> drawing);
  void newPage();
  void font(bool bold, double size, int grey);
  void text(std::string_view text, double x, double y, Align align, Anchor anchor);
  void bar();
  void strokeRules();

  std::filesystem::path file_;
  std::unique_ptr<Drawing> drawing_;
  double y_;
  int pages_ = 1;
  double bodySize_ = 8;
};

}  // namespace duzov
