/*
 * Exercises writeDocumentPlan and checkDocumentPlan directly, without the host. A JSON plan is a
 * list of blocks laid out in order into a PDF. The tickets block is filled from a TicketBatches
 * callback, which the writer keeps calling until it answers false or an error. The options carry a
 * progress callback given the running count of tickets read, and a cancel check that can stop the
 * writer before the next batch. The checks read the PDF's raw text for block order, listed and
 * left-out tickets, charts given as figures or counted from the tickets, and counter filtering.
 * They also check page counts and check messages that name a block by its one-based position.
 */
#include "documents/document_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fake_machine.hpp"
#include "local_zone.hpp"
#include "test_files.hpp"

namespace duzov::testing {
namespace {

// Eleven blocks. Index 6 is the tickets block, named block 7 in messages, which count from one;
// appended blocks become block 12 and on. The leaveOut list names t-2, so ticket 2 is never listed
// even when a batch hands it over.
json salesPlan() {
  return json::parse(R"plan({
    "title": "Ticket Sales Report", "periodLabel": "March 2026", "generatedLine": "Generated: now",
    "blocks": [
      {"heading": "Summary"},
      {"summary": ["Total Revenue", "₹700.00"]},
      {"gap": 6},
      {"heading": "Daily Analysis"},
      {"table": {"columns": [{"title": "Date", "x": 37}, {"title": "Revenue (₹)", "x": 173}],
                 "bodySize": 8.5, "rows": [["14/03/2026", "₹700.00"]]
}
},
      {"gap": 6},
      {"tickets": {"heading": "All Transactions", "sectionBreak": 240, "gapAfter": 4,
                   "columns": [{"title": "Ticket No.", "x": 33}, {"title": "Date & Time", "x": 74},
                               {"title": "Adults + Children", "x": 113},
                               {"title": "Payment", "x": 146}, {"title": "Amount (₹)", "x": 179}],
                   "bodySize": 8, "countFields": ["adult_count", "child_count"], "joiner": "+",
                   "currencySymbol": "₹", "leaveOut": ["t-2"]}},
      {"sectionBreak": 240},
      {"heading": "Commissions"},
      {"table": {"columns": [{"title": "Person", "x": 30}, {"title": "Amount (₹)", "x": 183}],
                 "bodySize": 8, "rows": [["रमेश कुमार", "₹50.00"]]}},
      {"total": ["Total Commission", "₹50.00"]}
    ]
  })plan");
}

// Four persons between 11:00 and 12:00 and three at 17:00, as the pages count them.
json visitorsChart() {
  json adults = json::array();
  json children = json::array();
  // There is one count per hour from 0 to 23. The two series sum to 3+1 = 4 at hour 11 and 0+3 = 3
  // at hour 17, so scaleTop 4 is exactly the tallest bar. Lowering scaleTop to 3 is refused as a
  // bar taller than the scale.
  for (int hour = 0; hour < 24; ++hour) {
    adults.push_back(hour == 11 ? 3 : 0);
    children.push_back(hour == 11 ? 1 : hour == 17 ? 3 : 0);
  }
  return {{"heading", "Visitors per Hour"},
          {"sectionBreak", 200},
          {"caption", "Busiest hour: 11:00–12:00, 4 persons"},
          {"axisTitle", "Hour of the day"},
          {"scaleTop", 4},
          {"series",
           {{{"label", "Adults"}, {"colour", {59, 130, 246}}, {"persons", adults}},
            {{"label", "बच्चे"}, {"colour", {245, 158, 11}}, {"persons", children}}}}};
}

// Appends a gap and the chart after the last block of salesPlan, making them blocks 12 and 13.
json planWithChart() {
  json plan = salesPlan();
  plan["blocks"].push_back({{"gap", 12}});
  plan["blocks"].push_back({{"chart", visitorsChart()}});
  return plan;
}

// Ticket n has its number padded to three digits, n adults, one child and an amount of 100 times
// n. Every ticket shares the instant 04:35 UTC, which prints as 10:05 under Asia/Kolkata
// (UTC+5:30).
json ticket(int n, const char* payment) {
  char serial[32];
  std::snprintf(serial, sizeof serial, "20260314-ZUVO-%03d", n);
  return {{"id", "t-" + std::to_string(n)},
          {"ticket_number", serial},
          {"transaction_date", "2026-03-14T04:35:00.000Z"},
          {"adult_count", n},
          {"child_count", 1},
          {"total_amount", 100.0 * n},
          {"payment_method", payment}};
}

// The batches a test hands out, one per call, then no more.
TicketBatches batchesOf(std::vector<std::vector<json>> batches) {
  // The position lives in a shared_ptr. The lambda is not mutable, so only a pointer lets it
  // advance, and every copy of the std::function advances the same position.
  auto next = std::make_shared<std::size_t>(0);
  return [batches = std::move(batches), next](std::vector<json>& batch) -> Result<bool> {
    // After the last batch it answers false, which ends the tickets.
    if (*next >= batches.size()) return false;
    // An empty batch is still answered true, so the writer must carry on past it rather than stop.
    batch = batches[(*next)++];
    return true;
  };
}

TEST(DocumentPlan, LaysOutEveryBlockInOrderWithTheTicketsReadInBatches) {
  // Sets the zone so that ticket times print in Indian local time, which makes 04:35 UTC show as
  // 10:05 in the lines below.
  const LocalZone india("Asia/Kolkata");
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  std::vector<std::size_t> reported;
  const Result<WrittenDocument> written = writeDocumentPlan(
      salesPlan(), file,
      batchesOf({{ticket(1, "cash"), ticket(2, "upi")}, {}, {ticket(3, "upi"), ticket(4, "cash")}}),
      {.onTickets = [&](std::size_t read) { reported.push_back(read); }, .cancelled = {}});
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_FALSE(written.value().cancelled);
  // Four tickets are read but only three are listed, because t-2 is in leaveOut.
  EXPECT_EQ(written.value().tickets, 3U) << "t-2 is voided and left out";
  EXPECT_EQ(written.value().pages, 1);
  // The progress count is given after each batch and counts voided tickets too: 2 after the first
  // batch, still 2 after the empty one, and 4 after the last.
  EXPECT_EQ(reported, (std::vector<std::size_t>{2, 2, 4}));

  const std::string text = pdfRawText(file);
  std::size_t at = 0;
  for (const char* line :
       {"Ticket Sales Report", "Period: March 2026", "Summary", "Total Revenue ₹700.00",
        "Daily Analysis", "14/03/2026 ₹700.00", "All Transactions",
        "20260314-ZUVO-001 14/03/2026 10:05 1+1 CASH ₹100.00",
        "20260314-ZUVO-003 14/03/2026 10:05 3+1 UPI ₹300.00",
        "20260314-ZUVO-004 14/03/2026 10:05 4+1 CASH ₹400.00", "Commissions", "रमेश कुमार ₹50.00",
        "Total Commission ₹50.00"}) {
    // Each search starts just past the previous match, so the check fails if any block comes out
    // of order.
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "\"" << line << "\" not in order in:\n" << text;
    at = found + 1;
  }
  // Ticket 2 is the voided t-2, so its number must not appear at all.
  EXPECT_EQ(text.find("ZUVO-002"), std::string::npos);
}

TEST(DocumentPlan, DrawsTheVisitorsChartWhereThePlanPutsIt) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  const Result<WrittenDocument> written =
      writeDocumentPlan(planWithChart(), file, batchesOf({{ticket(1, "cash")}}), {});
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_EQ(written.value().pages, 1);
  const std::string text = pdfRawText(file);
  std::size_t at = text.find("Total Commission");
  ASSERT_NE(at, std::string::npos) << text;
  // After the last table come the chart heading, the caption, and the scale labels 0 to 4, each on
  // its own line. Then come hour labels every two hours and the axis title.
  for (const char* line :
       {"Visitors per Hour", "Busiest hour: 11:00–12:00, 4 persons", "\n0\n1\n2\n3\n4\n",
        "00 02 04 06 08 10 12 14 16 18 20 22", "Hour of the day"}) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "\"" << line << "\" not in order in:\n" << text;
    at = found + 1;
  }
  // The legend, on the busiest hour's line.
  const std::string chart = text.substr(text.find("Visitors per Hour"));
  // Both series labels are drawn in the chart's text, one of them in Devanagari.
  EXPECT_NE(chart.find("Adults"), std::string::npos) << chart;
  EXPECT_NE(chart.find("बच्चे"), std::string::npos) << chart;

  // Past its section break, the chart starts a page of its own.
  json late = planWithChart();
  // With a section break of 200 the chart fits on the first page. With 30 the page is already past
  // the break, so the chart starts a second page.
  late["blocks"].back()["chart"]["sectionBreak"] = 30;
  // No tickets are given here, so the tickets section is left out and only the chart's move
  // changes the page count.
  const Result<WrittenDocument> moved = writeDocumentPlan(late, file, batchesOf({}), {});
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_EQ(moved.value().pages, 2);
}

// The chart of planWithChart, for the host to count from the tickets.
json countedChart() {
  // Has the same heading, break and axis title as visitorsChart, but no caption, scaleTop or
  // series. countFromTickets names the ticket field each category adds up, and outside has a label
  // and colour of its own.
  return {{"heading", "Visitors per Hour"},
          {"sectionBreak", 200},
          {"axisTitle", "Hour of the day"},
          {"countFromTickets",
           {{"categories",
             {{{"label", "Adults"}, {"countField", "adult_count"}, {"colour", {59, 130, 246}}},
              {{"label", "बच्चे"}, {"countField", "child_count"}, {"colour", {245, 158, 11}}}}},
            {"outside", {{"label", "Not by category"}, {"colour", {16, 185, 129}}}}}}};
}

json planWithCountedChart() {
  json plan = planWithChart();
  plan["blocks"].back()["chart"] = countedChart();
  return plan;
}

// The member count is set to adults plus children.
json partyAt(int n, const char* instant, int adults, int children) {
  json sold = ticket(n, "cash");
  sold["transaction_date"] = instant;
  sold["adult_count"] = adults;
  sold["child_count"] = children;
  sold["member_count"] = adults + children;
  return sold;
}

TEST(DocumentPlan, AChartCountedFromTheTicketsIsTheOneOfThePagesFigures) {
  const LocalZone india("Asia/Kolkata");
  TemporaryFolder folder;
  // The figures of visitorsChart: 3 adults and a child at 11:00, 3 children at 17:00; the
  // voided ticket (t-2) counts no one.
  const std::vector<json> tickets = {partyAt(1, "2026-03-14T05:40:00Z", 3, 1),
                                     partyAt(2, "2026-03-14T11:10:00+05:30", 9, 0),
                                     partyAt(3, "2026-03-14T17:59:00+05:30", 0, 3)};
  const fs::path figures = folder.path() / "figures.pdf";
  const fs::path counted = folder.path() / "counted.pdf";
  // Ticket 1 at 05:40 UTC is 11:10 local, the same hour as ticket 2's time given with an offset,
  // so both forms must reach local hour 11. Ticket 2 is voided, and its nine adults must stay out
  // of the count, or hour 11 would hold 13 persons.
  ASSERT_TRUE(writeDocumentPlan(planWithChart(), figures, batchesOf({tickets}), {}).ok());
  const Result<WrittenDocument> written =
      writeDocumentPlan(planWithCountedChart(), counted, batchesOf({tickets}), {});
  ASSERT_TRUE(written.ok()) << written.error();
  const std::string text = pdfRawText(counted);
  EXPECT_NE(text.find("Busiest hour: 11:00–12:00, 4 persons"), std::string::npos) << text;
  // The counted chart's whole raw text equals the figures version, so its caption, scale and bars
  // are the ones written by hand in visitorsChart.
  EXPECT_EQ(text, pdfRawText(figures));

  // As the pages' PDF, a period where no ticket stands has no chart.
  const Result<WrittenDocument> voidedOnly =
      writeDocumentPlan(planWithCountedChart(), counted, batchesOf({{tickets[1]}}), {});
  ASSERT_TRUE(voidedOnly.ok()) << voidedOnly.error();
  EXPECT_EQ(pdfRawText(counted).find("Visitors per Hour"), std::string::npos);
}

TEST(DocumentPlan, AChartToCountThatIsNotOneNamesItsBlockAndWritesNothing) {
  struct Case {
    const char* change;  // a JSON patch of the counted chart
    const char* named;
  };
  // Each patch breaks countedChart in one way. The chart is block 13 of planWithCountedChart, and
  // a count-specific message names that block.
  const Case cases[] = {
      {R"([{"op":"remove","path":"/axisTitle"}])", "block 13 has no \"axisTitle\" text"},
      {R"([{"op":"remove","path":"/countFromTickets/categories"}])",
       "block 13 has no \"categories\" list"},
      {R"([{"op":"replace","path":"/countFromTickets/categories/1/countField","value":5}])",
       "block 13 has a category without a \"label\" and a \"countField\" text"},
      {R"([{"op":"replace","path":"/countFromTickets/categories/0/colour/0","value":256}])",
       "block 13 has a category whose \"colour\" is not three numbers"},
      {R"([{"op":"remove","path":"/countFromTickets/outside/colour"}])",
       "block 13 has an \"outside\" without a \"colour\""},
      {R"([{"op":"replace","path":"/countFromTickets","value":[]}])",
       "block 13 has a \"countFromTickets\" that is not an object"},
      {R"([{"op":"add","path":"/caption","value":"Busiest hour"}])",
       "block 13 has both \"countFromTickets\" and a \"caption\""},
  };
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  for (const Case& c : cases) {
    json plan = planWithCountedChart();
    plan["blocks"].back()["chart"] = countedChart().patch(json::parse(c.change));
    const Result<WrittenDocument> written = writeDocumentPlan(plan, file, batchesOf({}), {});
    ASSERT_FALSE(written.ok()) << c.change;
    EXPECT_NE(written.error().find(c.named), std::string::npos) << written.error();
    // A refused plan leaves no file behind.
    EXPECT_FALSE(fs::exists(file)) << c.change;
  }
  // Counted as the tickets are written, it cannot come before them.
  json early = salesPlan();
  // Put first, the counted chart comes before the tickets it counts from. checkDocumentPlan
  // refuses this by the order of blocks alone.
  early["blocks"].insert(early["blocks"].begin(), json{{"chart", countedChart()}});
  const Status refused = checkDocumentPlan(early);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("block 1 counts its persons from the tickets but comes before "
                                 "the \"tickets\" block"),
            std::string::npos)
      << refused.error();
  // The same chart after the tickets block passes.
  EXPECT_TRUE(checkDocumentPlan(planWithCountedChart()).ok());
}

TEST(DocumentPlan, APeriodWithoutTicketsHasNoTicketSection) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  const Result<WrittenDocument> written =
      writeDocumentPlan(salesPlan(), file, batchesOf({{ticket(2, "upi")}}), {});
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_EQ(written.value().tickets, 0U);
  const std::string text = pdfRawText(file);
  // Only the voided ticket is read, so the tickets heading is left out too, while the blocks after
  // it are still laid out.
  EXPECT_EQ(text.find("All Transactions"), std::string::npos) << text;
  EXPECT_NE(text.find("Commissions"), std::string::npos) << text;
}

TEST(DocumentPlan, CancelStopsBeforeTheNextBatchAndLeavesNoFile) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  int asked = 0;
  const Result<WrittenDocument> written =
      writeDocumentPlan(salesPlan(), file, batchesOf({{ticket(1, "cash")}, {ticket(3, "cash")}}),
                        {.onTickets = {}, .cancelled = [&] { return ++asked > 1; }});
  // A cancel comes back as a success with cancelled set, not as an error.
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_TRUE(written.value().cancelled);
  EXPECT_EQ(written.value().tickets, 1U);
  // The partly laid-out document is not left on disk.
  EXPECT_FALSE(fs::exists(file));
}

TEST(DocumentPlan, AnErrorReadingTheTicketsIsGivenAndLeavesNoFile) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  const TicketBatches failing = [](std::vector<json>&) -> Result<bool> {
    return Error{"The record database morvane-records.db could not be read."};
  };
  const Result<WrittenDocument> written = writeDocumentPlan(salesPlan(), file, failing, {});
  ASSERT_FALSE(written.ok());
  // The reader's error text comes back unchanged as the writer's error, and no file is left.
  EXPECT_EQ(written.error(), "The record database morvane-records.db could not be read.");
  EXPECT_FALSE(fs::exists(file));
}

json venueTicket(int n, const char* counter) {
  json sold = ticket(n, "cash");
  char serial[40];
  // Puts the counter code and a dash before the padded serial, or nothing for an empty code. So
  // counter "G1" with n = 1 ends in -G1-001, and "" with n = 4 ends in -004.
  std::snprintf(serial, sizeof serial, "20260314-ZUVO-%s%s%03d", counter, *counter ? "-" : "", n);
  sold["ticket_number"] = serial;
  return sold;
}

TEST(DocumentPlan, OneCountersPlanListsOnlyTheTicketsOfItsCode) {
  const LocalZone india("Asia/Kolkata");
  struct Case {
    const char* counter;
    std::vector<const char*> listed;
  };
  // t-2 is voided in the plan, whoever sold it.
  const Case cases[] = {
      {"G1", {"20260314-ZUVO-G1-001", "20260314-ZUVO-G1-005"}},
      {"G2", {"20260314-ZUVO-G2-003"}},
      {"", {"20260314-ZUVO-004"}},
  };
  // G2 lists only ticket 3, because its ticket 2 is the voided t-2. An empty code lists only
  // ticket 4, the one with no code in its number, not every ticket.
  for (const Case& c : cases) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "sales.pdf";
    json plan = salesPlan();
    // Index 6 is the tickets block, and the counter code is added to it.
    plan["blocks"][6]["tickets"]["counter"] = c.counter;
    const Result<WrittenDocument> written = writeDocumentPlan(
        plan, file,
        batchesOf({{venueTicket(1, "G1"), venueTicket(2, "G2"), venueTicket(3, "G2")},
                   {venueTicket(4, ""), venueTicket(5, "G1")}}),
        {});
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(written.value().tickets, c.listed.size()) << c.counter;
    const std::string text = pdfRawText(file);
    for (const char* number :
         {"20260314-ZUVO-G1-001", "20260314-ZUVO-G2-002", "20260314-ZUVO-G2-003",
          "20260314-ZUVO-004", "20260314-ZUVO-G1-005"}) {
      const bool wanted = std::find_if(c.listed.begin(), c.listed.end(), [&](const char* listed) {
                            return std::string_view(listed) == number;
                          }) != c.listed.end();
      // A space is appended so that the number must be followed by the next cell, as in a ticket
      // row.
      EXPECT_EQ(text.find(std::string(number) + " ") != std::string::npos, wanted)
          << "counter \"" << c.counter << "\", " << number << " in:\n"
          << text;
    }
  }
}

TEST(DocumentPlan, APlanThatIsNotOneNamesItsBlockAndWritesNothing) {
  struct Case {
    const char* change;  // a JSON patch of the sales plan
    const char* named;
  };
  // Each patch breaks salesPlan in one way. Messages count blocks from one, so /blocks/4 is block
  // 5, and a block added at the end is block 12.
  const Case cases[] = {
      {R"([{"op":"remove","path":"/title"}])", "no \"title\" text"},
      {R"([{"op":"replace","path":"/blocks","value":{}}])", "no \"blocks\" list"},
      {R"([{"op":"replace","path":"/blocks/0","value":{"heading":"A","gap":1}}])",
       "block 1 is not an object with one key"},
      {R"([{"op":"replace","path":"/blocks/1","value":{"summary":["only one"]}}])",
       "block 2 is a \"summary\" without two texts"},
      {R"([{"op":"replace","path":"/blocks/2","value":{"gap":-1}}])", "block 3 is a \"gap\""},
      {R"([{"op":"replace","path":"/blocks/4/table/columns/0/x","value":400}])",
       "block 5 has a column"},
      {R"([{"op":"replace","path":"/blocks/4/table/rows/0/1","value":700}])",
       "block 5 has a cell that is not a text"},
      {R"([{"op":"replace","path":"/blocks/4/table/bodySize","value":0}])",
       "block 5 has no \"bodySize\""},
      {R"([{"op":"remove","path":"/blocks/6/tickets/currencySymbol"}])",
       "block 7 has no \"currencySymbol\" text"},
      {R"([{"op":"replace","path":"/blocks/6/tickets/leaveOut","value":[7]}])",
       "block 7 has a \"leaveOut\" entry"},
      {R"([{"op":"add","path":"/blocks/6/tickets/counter","value":2}])",
       "block 7 has a \"counter\" that is no text"},
      {R"([{"op":"add","path":"/blocks/-","value":{"tickets":{}}}])",
       "block 12 is a second \"tickets\" block"},
      {R"([{"op":"add","path":"/blocks/-","value":{"picture":"logo.png"}}])",
       "block 12 is of a kind the host does not know (\"picture\")"},
      {R"([{"op":"add","path":"/blocks/-","value":{"chart":[]}}])",
       "block 12 is a \"chart\" that is not an object"},
  };
  // A chart's figures wrong in one way each: the block is named, nothing is drawn.
  const Case charts[] = {
      {R"([{"op":"remove","path":"/caption"}])", "block 12 has no \"caption\" text"},
      {R"([{"op":"replace","path":"/sectionBreak","value":"end"}])",
       "block 12 has no \"sectionBreak\" on the page"},
      {R"([{"op":"replace","path":"/scaleTop","value":0}])", "block 12 has no \"scaleTop\""},
      {R"([{"op":"replace","path":"/scaleTop","value":3}])",
       "block 12 has a bar taller than its \"scaleTop\""},
      {R"([{"op":"replace","path":"/series","value":[]}])", "block 12 has no \"series\" list"},
      {R"([{"op":"remove","path":"/series/1/label"}])",
       "block 12 has a series without a \"label\" text"},
      {R"([{"op":"replace","path":"/series/0/colour/2","value":300}])",
       "block 12 has a series whose \"colour\" is not three numbers"},
      {R"([{"op":"remove","path":"/series/0/persons/23"}])",
       "block 12 has a series without \"persons\" for each of the 24 hours"},
      {R"([{"op":"replace","path":"/series/1/persons/5","value":-1}])",
       "block 12 has a series whose \"persons\" are not counts"},
      {R"([{"op":"replace","path":"/series/1/persons/5","value":"2"}])",
       "block 12 has a series whose \"persons\" are not counts"},
  };
  TemporaryFolder folder;
  const fs::path file = folder.path() / "sales.pdf";
  // Every refused plan must name its block and leave no file.
  for (const Case& c : cases) {
    const json plan = salesPlan().patch(json::parse(c.change));
    const Result<WrittenDocument> written = writeDocumentPlan(plan, file, batchesOf({}), {});
    ASSERT_FALSE(written.ok()) << c.change;
    EXPECT_NE(written.error().find(c.named), std::string::npos) << written.error();
    EXPECT_FALSE(fs::exists(file)) << c.change;
  }
  // The chart cases patch visitorsChart and append it as block 12. A count given as the text "2"
  // is refused just as -1 is.
  for (const Case& c : charts) {
    json plan = salesPlan();
    plan["blocks"].push_back({{"chart", visitorsChart().patch(json::parse(c.change))}});
    const Result<WrittenDocument> written = writeDocumentPlan(plan, file, batchesOf({}), {});
    ASSERT_FALSE(written.ok()) << c.change;
    EXPECT_NE(written.error().find(c.named), std::string::npos) << written.error();
    EXPECT_FALSE(fs::exists(file)) << c.change;
  }
  // The unpatched plans pass, and an array in place of the top-level object is refused.
  EXPECT_TRUE(checkDocumentPlan(salesPlan()).ok());
  EXPECT_TRUE(checkDocumentPlan(planWithChart()).ok());
  EXPECT_FALSE(checkDocumentPlan(json::array()).ok());
}

}  // namespace
}  // namespace duzov::testing
