/*
 * Names new record backups and chooses old ones to delete, all from the millisecond moment in a
 * "backup_<digits>.bak" name. backupMoment parses such a name and backupName builds one.
 * nextBackupMoment and backupsToPrune rank the parsed moments; backupsToPrune also maps each
 * moment to a local day through a LocalDayOf such as localDayNumber.
 */
#include "backups/backup_retention.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <set>

#include "base/system_calls.hpp"

namespace duzov {

namespace {

constexpr std::string_view kPrefix = "backup_";
constexpr std::string_view kSuffix = ".bak";
constexpr std::size_t kMaxDigits = 18;  // the digits of kGreatestBackupMoment

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Counting years from March puts the leap day last; for 1970-01-01 the year becomes 1969, era 4,
  // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Candidate {
  std::int64_t moment;
  std::string name;
};

}  // namespace

std::int64_t localDayNumber(std::int64_t milliseconds) {
  std::int64_t seconds = milliseconds / 1000;
  // Floors moments before 1970: -1 ms gives seconds 0 with remainder -1, so seconds becomes -1,
  // the last second of 1969.
  if (milliseconds % 1000 < 0) --seconds;
  const auto moment = static_cast<std::time_t>(seconds);
  const std::tm local = localCalendarTime(moment);
  return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

std::optional<std::int64_t> backupMoment(std::string_view name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // Eighteen digits always fit in int64_t, so from_chars cannot overflow; leading zeros pass, so
  // "backup_007.bak" reads as 7.
  if (digits.size() > kMaxDigits ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int64_t moment = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), moment);
  return moment;
}

std::string backupName(std::int64_t milliseconds) {
  return std::string(kPrefix) + std::to_string(milliseconds) + std::string(kSuffix);
}

std::int64_t nextBackupMoment(const std::vector<std::string>& names, std::int64_t now) {
  std::optional<std::int64_t> newest;
  for (const std::string& name : names) {
    const auto moment = backupMoment(name);
    if (moment && (!newest || *moment > *newest)) newest = moment;
  }
  // A newest moment of 5000 and now 3000 give 5001; the loop then steps past any name equal to
  // backupName(moment).
  std::int64_t moment =
      newest && *newest < kGreatestBackupMoment ? std::max(now, *newest + 1) : now;
  while (std::find(names.begin(), names.end(), backupName(moment)) != names.end()) ++moment;
  return moment;
}

std::vector<std::string> backupsToPrune(const std::vector<std::string>& names, std::int64_t now,
                                        const LocalDayOf& dayOf) {
  std::vector<Candidate> candidates;
  for (const std::string& name : names) {
    if (const auto moment = backupMoment(name)) candidates.push_back({*moment, name});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // Ties in moment, such as "backup_7.bak" and "backup_007.bak", are ranked by name, so the
    // result does not depend on the listing order.
    return a.moment != b.moment ? a.moment > b.moment : a.name > b.name;
  });

  const std::int64_t today = dayOf(now);
  std::set<std::int64_t> daysKept;
  std::vector<std::string> pruned;
  for (std::size_t rank = 0; rank < candidates.size(); ++rank) {
    const std::int64_t day = dayOf(candidates[rank].moment);
    const bool recentDay = day <= today && day > today - kDailyBackupDays;
    // Newest first, so the first backup met on a day is that day's newest.
    const bool newestOfItsDay = recentDay && daysKept.insert(day).second;
    // Days are claimed inside the top ten too: with twelve backups made today, rank 0 claims
    // today, so ranks 10 and 11 are pruned.
    if (rank >= kNewestBackupsKept && !newestOfItsDay) pruned.push_back(candidates[rank].name);
  }
  return pruned;
}

}  // namespace duzov
