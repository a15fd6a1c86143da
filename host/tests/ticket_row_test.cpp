#include "documents/ticket_row.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "local_zone.hpp"

namespace duzov {
namespace {

// The tests read local times in India's zone (no summer time), whatever the machine's zone.
class TicketRowTest : public ::testing::Test {
 private:
  testing::LocalZone india_{"Asia/Kolkata"};
};

const TicketRowStyle kAdultsAndChildren{{"adult_count", "child_count"}, "+", "₹"};

TEST_F(TicketRowTest, InstantsAsLocalDateAndTime) {
  struct Case {
    const char* iso;
    const char* shown;
  };
  const Case cases[] = {
      {"2026-03-14T04:35:00.000Z", "14/03/2026  10:05"},
      {"2026-03-14T04:35:59Z", "14/03/2026  10:05"},
      {"2026-03-14T10:05:00.000+05:30", "14/03/2026  10:05"},
      {"2026-03-14T00:35:00-04:00", "14/03/2026  10:05"},
      // The evening in UTC is the next morning in India.
      {"2026-12-31T20:00:00.000Z", "01/01/2027  01:30"},
      {"2026-03-14T10:05", "14/03/2026  10:05"},
      {"2024-02-29T18:30:00Z", "01/03/2024  00:00"},
      // Not an instant: given back as it is.
      {"yesterday", "yesterday"},
      {"", ""},
      {"2026-13-14T04:35:00Z", "2026-13-14T04:35:00Z"},
      {"2026-03-14T04:35:00.Z", "2026-03-14T04:35:00.Z"},
      {"2026-03-14T04:35:00Q", "2026-03-14T04:35:00Q"},
      {"2026-03-14", "2026-03-14"},
  };
  for (const Case& c : cases) EXPECT_EQ(localDateTime(c.iso), c.shown) << c.iso;
}

TEST_F(TicketRowTest, MoneyWithTwoDecimalsAndNoNegativeZero) {
  EXPECT_EQ(moneyText(120.5, "₹"), "₹120.50");
  EXPECT_EQ(moneyText(0, "₹"), "₹0.00");
  EXPECT_EQ(moneyText(-0.001, "₹"), "₹0.00");
  EXPECT_EQ(moneyText(-12.3, "₹"), "₹-12.30");
  EXPECT_EQ(moneyText(1234567.891, "$"), "$1234567.89");
}

TEST_F(TicketRowTest, ATicketsCellsInEveryCountingMode) {
  struct Case {
    const char* ticket;
    TicketRowStyle style;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {R"({"id":"t1","ticket_number":"20260314-ZUVO-007","transaction_date":"2026-03-14T04:35:00.000Z",
           "adult_count":2,"child_count":1,"total_amount":250,"payment_method":"upi"})",
       kAdultsAndChildren,
       {"20260314-ZUVO-007", "14/03/2026  10:05", "2+1", "UPI", "₹250.00"}},
      // An older ticket: no payment method (cash), no child count.
      {R"({"ticket_number":"20250101-ZUVO-001","transaction_date":"2025-01-01T03:30:00Z",
           "adult_count":3,"total_amount":300.5})",
       kAdultsAndChildren,
       {"20250101-ZUVO-001", "01/01/2025  09:00", "3+0", "CASH", "₹300.50"}},
      {R"({"ticket_number":"A-1","transaction_date":"2026-03-14T04:35:00Z","male_count":1,
           "female_count":2,"child_count":0,"total_amount":90,"payment_method":"cash"})",
       TicketRowStyle{{"male_count", "female_count", "child_count"}, "/", "₹"},
       {"A-1", "14/03/2026  10:05", "1/2/0", "CASH", "₹90.00"}},
      {R"({"ticket_number":"M-9","transaction_date":"not a date","member_count":4.0,
           "total_amount":"forty","payment_method":null})",
       TicketRowStyle{{"member_count"}, "", "Rs "},
       {"M-9", "not a date", "4", "CASH", "Rs 0.00"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ticketRow(json::parse(c.ticket), c.style), c.cells) << c.ticket;
  }
  EXPECT_TRUE(ticketRow(json::array(), kAdultsAndChildren).empty());
}

// Known answers the pages' sales report is checked against too (ticketCells.test.ts), so a
// document the host writes lists its tickets as the pages' would.
TEST_F(TicketRowTest, WritesTheTicketsAsThePagesDo) {
  std::ifstream file(DUZOV_SOURCE_DIR "/pages/src/testing/ticket-row-vectors.json");
  std::stringstream text;
  text << file.rdbuf();
  const json vectors = json::parse(text.str());
  ASSERT_FALSE(vectors.empty());
  for (const json& vector : vectors) {
    const TicketRowStyle style{vector["countFields"].get<std::vector<std::string>>(),
                               vector["joiner"].get<std::string>(),
                               vector["symbol"].get<std::string>()};
    EXPECT_EQ(ticketRow(vector["ticket"], style), vector["cells"].get<std::vector<std::string>>())
        << vector["ticket"].dump();
  }
}

// The same cases tell the pages' counter filter (counterFilter.test.ts) whose a ticket is, so a
// document of one counter lists the tickets the Reports tab counted for it.
TEST_F(TicketRowTest, ReadsTheCounterCodeOfATicketNumberAsThePagesDo) {
  std::ifstream file(DUZOV_SOURCE_DIR "/pages/src/testing/ticket-counter-vectors.json");
  std::stringstream text;
  text << file.rdbuf();
  const json vectors = json::parse(text.str());
  ASSERT_FALSE(vectors.empty());
  for (const json& vector : vectors) {
    EXPECT_EQ(ticketCounterCode(vector["number"].get<std::string>()),
              vector["counter"].get<std::string>())
        << vector["number"];
  }
}

}  // namespace
}  // namespace duzov
