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

// The local calendar day of a moment (milliseconds since 1970), as a day count; consecutive
// days give consecutive numbers.
using LocalDayOf = std::function<std::int64_t(std::int64_t milliseconds)>;

// The day in this computer's time zone.
std::int64_t localDayNumber(std::int64_t milliseconds);

// The moment in a "backup_<digits>.bak" name; none for any other name.
std::optional<std::int64_t> backupMoment(std::string_view name);

// "backup_" + milliseconds + ".bak".
std::string backupName(std::int64_t milliseconds);

// The names to delete so that the ten newest backups remain, plus the newest backup of each of
// the last seven local days (today and the six days before `now`).
std::vector<std::string> backupsToPrune(const std::vector<std::string>& names, std::int64_t now,
                                        const LocalDayOf& dayOf);

}  // namespace duzov
