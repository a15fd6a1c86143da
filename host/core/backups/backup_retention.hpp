#pragma once

// Which record backups a new backup makes superfluous. Only names of the form
// "backup_" + milliseconds since 1970 + ".bak" take part; any other file in the backup folder
// is the operator's and stays.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duzov {

inline constexpr std::size_t kNewestBackupsKept = 10;
inline constexpr std::int64_t kDailyBackupDays = 7;
// The greatest moment a backup's name holds: 18 digits.
inline constexpr std::int64_t kGreatestBackupMoment = 999'999'999'999'999'999;

// The local calendar day of a moment (milliseconds since 1970), as a day count; consecutive
// days give consecutive numbers.
using LocalDayOf = std::function<std::int64_t(std::int64_t milliseconds)>;

// The day in this computer's time zone.
std::int64_t localDayNumber(std::int64_t milliseconds);

// The moment in a "backup_<digits>.bak" name; none for any other name.
std::optional<std::int64_t> backupMoment(std::string_view name);

// "backup_" + milliseconds + ".bak".
std::string backupName(std::int64_t milliseconds);

// The moment to name a new backup after, among the names in the backup folder: `now`, or just
// after the newest backup when the clock went back, and never the moment of a name there. A
// newest backup at the greatest moment leaves no later one, so then `now` is taken.
std::int64_t nextBackupMoment(const std::vector<std::string>& names, std::int64_t now);

// The names to delete so that the ten newest backups remain, plus the newest backup of each of
// the last seven local days (today and the six days before `now`).
std::vector<std::string> backupsToPrune(const std::vector<std::string>& names, std::int64_t now,
                                        const LocalDayOf& dayOf);

}  // namespace duzov
