#pragma once

// A ticket as a row of the sales report's "All Transactions" table, written as the pages' sales
// report writes it: number, local date and time, counts, payment method, amount.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace duzov {

// How the table writes what differs between venues.
struct TicketRowStyle {
  // The ticket's count fields in the counting mode's order ("adult_count", "child_count").
  std::vector<std::string> countFields;
  // The text between a cell's counts: "+" for adults and children.
  std::string joiner;
  std::string currencySymbol;
};

// The five cells of a ticket (an opened record's JSON object).
std::vector<std::string> ticketRow(const json& ticket, const TicketRowStyle& style);

// The counter code of a venue's ticket number (YYYYMMDD-ZUVO-G2-001 is "G2"); "" for a number of
// a counter alone (YYYYMMDD-ZUVO-001) or any other text.
std::string ticketCounterCode(std::string_view number);

// An instant (ISO 8601, as the records store it) as local DD/MM/YYYY  HH:MM (two spaces); a
// text that is no such instant is given back as it is.
std::string localDateTime(std::string_view iso);

// The hour of the day (0 to 23) an instant falls in on the local clock, or nothing for a text
// that is no such instant.
std::optional<int> localHour(std::string_view iso);

// The symbol, then the amount with two decimals and no grouping; never "-0.00".
std::string moneyText(double amount, std::string_view symbol);

}  // namespace duzov
