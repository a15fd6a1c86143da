/*
 * Turns an opened ticket into the five cells of the transaction table, and supplies the text
 * helpers these documents share. ticketRow joins the configured counts, upper-cases the payment
 * method and formats the amount with moneyText. It passes the date through localDateTime, which,
 * like localHour, relies on parseInstant to turn an ISO instant into seconds. ticketCounterCode
 * separately pulls the counter code out of a ticket number.
 */
#include "documents/ticket_row.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/system_calls.hpp"

namespace duzov {

namespace {

// Digits at `at`, or nothing when any of them is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  // The length is checked before any index is read, so a short text gives nothing instead of
  // reading past its end.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long daysFromCivil(int year, int month, int day) {
  // Years are counted from March, so the leap day falls last and dayOfYear needs no leap-year
  // test.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

// The moment of "YYYY-MM-DDTHH:MM[:SS[.fff]](Z|±HH:MM)" as seconds since 1970, or nothing. A
// time without its zone is local, as a browser reads it.
std::optional<std::time_t> parseInstant(std::string_view iso) {
  const auto year = digitsAt(iso, 0, 4);
  const auto month = digitsAt(iso, 5, 2);
  const auto day = digitsAt(iso, 8, 2);
  const auto hour = digitsAt(iso, 11, 2);
  const auto minute = digitsAt(iso, 14, 2);
  if (!year || !month || !day || !hour || !minute || iso[4] != '-' || iso[7] != '-' ||
      iso[10] != 'T' || iso[13] != ':') {
    return std::nullopt;
  }
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  // Seconds and a fraction are optional. The fraction is only skipped, since the result is whole
  // seconds, but it must hold at least one digit.
  std::size_t at = 16;
  int second = 0;
  if (at < iso.size() && iso[at] == ':') {
    const auto seconds = digitsAt(iso, at + 1, 2);
    if (!seconds || *seconds > 59) return std::nullopt;
    second = *seconds;
    at += 3;
    if (at < iso.size() && iso[at] == '.') {
      at += 1;
      const std::size_t digits = at;
      while (at < iso.size() && iso[at] >= '0' && iso[at] <= '9') at += 1;
      if (at == digits) return std::nullopt;
    }
  }
  const long long wall =
      daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600LL + *minute * 60LL + second;
  // With no zone left, mktime reads the fields as local time, and tm_isdst of -1 lets it decide
  // whether summer time applies; wall is used only on the zone paths.
  if (at == iso.size()) {
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
  }
  if (iso[at] == 'Z' && at + 1 == iso.size()) return static_cast<std::time_t>(wall);
  // An offset is subtracted to reach UTC: 10:00+05:30 becomes 10:00 minus 19800 seconds, 04:30
  // UTC. A minus offset is added instead.
  if ((iso[at] == '+' || iso[at] == '-') && at + 6 == iso.size() && iso[at + 3] == ':') {
    const auto offsetHours = digitsAt(iso, at + 1, 2);
    const auto offsetMinutes = digitsAt(iso, at + 4, 2);
    if (!offsetHours || !offsetMinutes) return std::nullopt;
    const long long offset = (*offsetHours * 60LL + *offsetMinutes) * 60;
    return static_cast<std::time_t>(iso[at] == '+' ? wall - offset : wall + offset);
  }
  return std::nullopt;
}

// A count as the pages print it: whole numbers without decimals, a missing one as 0.
std::string countText(const json& value) {
  // A float with no fraction loses its decimals: 3.0 gives "3", and 2.5 stays "2.5". A string is
  // printed as stored; anything else, null included, prints as "0".
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (number == static_cast<double>(static_cast<long long>(number))) {
      return std::to_string(static_cast<long long>(number));
    }
    return value.dump();
  }
  if (value.is_string()) return value.get<std::string>();
  return "0";
}

std::string upperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string textField(const json& ticket, const char* name) {
  const auto found = ticket.find(name);
  return found != ticket.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A counter code as the pages make it: 1 to 4 capital letters and digits, a letter first.
bool isCounterCode(std::string_view text) {
  // A code must start with a capital letter, so a bare serial such as 001 is never taken for one.
  if (text.empty() || text.size() > 4 || text[0] < 'A' || text[0] > 'Z') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string localDateTime(std::string_view iso) {
  const std::optional<std::time_t> moment = parseInstant(iso);
  // A text that does not parse comes back unchanged, so an odd date still shows in its cell.
  if (!moment) return std::string(iso);
  const std::tm local = localCalendarTime(*moment);
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d  %02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min);
  return text;
}

std::optional<int> localHour(std::string_view iso) {
  const std::optional<std::time_t> moment = parseInstant(iso);
  if (!moment) return std::nullopt;
  return localCalendarTime(*moment).tm_hour;
}

std::string moneyText(double amount, std::string_view symbol) {
  char fixed[64];
  std::snprintf(fixed, sizeof fixed, "%.2f", amount);
  // printf rounds a small negative such as -0.004 to "-0.00", and that is shown as 0.00.
  const std::string digits = std::string_view(fixed) == "-0.00" ? "0.00" : fixed;
  return std::string(symbol) + digits;
}

std::vector<std::string> ticketRow(const json& ticket, const TicketRowStyle& style) {
  if (!ticket.is_object()) return {};
  std::string counts;
  for (std::size_t i = 0; i < style.countFields.size(); ++i) {
    if (i > 0) counts += style.joiner;
    const auto found = ticket.find(style.countFields[i]);
    // A missing count field still takes its place as 0, so each row has one count per countFields
    // entry, joined as in 2+1.
    counts += found != ticket.end() ? countText(*found) : "0";
  }
  const auto payment = ticket.find("payment_method");
  // A ticket whose payment_method is missing or not text counts as cash, shown as CASH; a missing
  // or non-numeric total shows as zero.
  const std::string method = payment != ticket.end() && payment->is_string()
                                 ? payment->get<std::string>()
                                 : std::string("cash");
  const auto amount = ticket.find("total_amount");
  const double total = amount != ticket.end() && amount->is_number() ? amount->get<double>() : 0;
  return {textField(ticket, "ticket_number"), localDateTime(textField(ticket, "transaction_date")),
          counts, upperAscii(method), moneyText(total, style.currencySymbol)};
}

std::string ticketCounterCode(std::string_view number) {
  constexpr std::string_view kMark = "-ZUVO-";
  constexpr std::size_t kDayDigits = 8;
  if (number.size() <= kDayDigits + kMark.size() || !allDigits(number.substr(0, kDayDigits)) ||
      number.substr(kDayDigits, kMark.size()) != kMark) {
    return "";
  }
  const std::string_view rest = number.substr(kDayDigits + kMark.size());
  const std::size_t dash = rest.find('-');
  // The counter-alone form has only the serial after the mark and no dash, so it yields no code.
  if (dash == std::string_view::npos) return "";
  const std::string_view code = rest.substr(0, dash);
  const std::string_view serial = rest.substr(dash + 1);
  // Trace: a rest of "G2-001" splits into code "G2" and serial "001" and is accepted. "g2-001"
  // fails the capital-letter test, and "G2-01" fails the three-digit serial.
  if (!isCounterCode(code) || serial.size() < 3 || !allDigits(serial)) return "";
  return std::string(code);
}

}  // namespace duzov
