// The backup name rule and the backup folder's names: which names the host reads and writes, the
// name of a new backup, the order of the list and what pruning keeps. The names come from the
// pages and from a folder that a person can fill.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backups/backup_files.hpp"
#include "backups/backup_retention.hpp"
#include "base/utf8_text.hpp"
#include "fuzz_support.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

// Moments are milliseconds, so integer division by kDayMs gives a day number; for example, moment
// 172'800'000 falls on day 2 and moment 172'799'999 on day 1.
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kLatestNow = 4'102'444'800'000;             // 2100-01-01
// When the newest existing name already holds this moment, the check below no longer asks that a
// new backup be newer by name.
constexpr std::int64_t kGreatestMoment = 999'999'999'999'999'999;  // 18 digits

// Only names the rule accepts are checked. Joined under "/backups", such a name must keep that
// folder as its parent both as written and after normalising, so a name holding a directory
// separator or a ".." step fails.
void checkNameRule(const std::string& name) {
  if (!validateBackupFilename(name)) return;
  require(!name.empty() && name.size() <= 128 && name.ends_with(".bak"),
          "an accepted name is 1 to 128 bytes ending in .bak", name);
  const fs::path folder = "/backups";
  const fs::path file = folder / pathFromText(name);
  require(file.parent_path() == folder && file.filename() == pathFromText(name) &&
              file.lexically_normal().parent_path() == folder,
          "an accepted name stays directly inside the backup folder", name);
}

struct Backup {
  std::int64_t moment;
  std::string name;
  // Larger moment first and, on equal moments, larger name first, so sorting gives one order:
  // {5,"b"}, {5,"a"}, {3,"z"}.
  bool operator<(const Backup& other) const {  // newest first
    return moment != other.moment ? moment > other.moment : name > other.name;
  }
};

// The ten newest backups stay, and the newest of each of the last seven days; nothing else does.
void checkPruning(const std::vector<std::string>& names, std::int64_t now) {
  // The same day split is handed to backupsToPrune, so the checker and the code agree on where a
  // day ends.
  const auto dayOf = [](std::int64_t moment) { return moment / kDayMs; };
  std::vector<Backup> backups;
  for (const std::string& name : names) {
    // Names that backupMoment does not read are left out of the ranking; the count at the end then
    // shows none of them was pruned.
    if (const auto moment = backupMoment(name)) backups.push_back({*moment, name});
  }
  std::sort(backups.begin(), backups.end());
  const std::vector<std::string> pruned = backupsToPrune(names, now, dayOf);
  const std::set<std::string> prunedSet(pruned.begin(), pruned.end());
  require(prunedSet.size() == pruned.size(), "no name is pruned twice");

  const std::int64_t today = dayOf(now);
  std::set<std::int64_t> daysSeen;
  std::size_t backupsPruned = 0;
  for (std::size_t rank = 0; rank < backups.size(); ++rank) {
    const std::int64_t day = dayOf(backups[rank].moment);
    // A day counts only inside (today - kDailyBackupDays, today], so a day after today never does.
    // Because the backups are sorted newest first, insert succeeds only for the newest backup of
    // each such day. The && stops before insert for days outside the window.
    const bool newestOfRecentDay =
        day <= today && day > today - kDailyBackupDays && daysSeen.insert(day).second;
    const bool keep = rank < kNewestBackupsKept || newestOfRecentDay;
    const bool isPruned = prunedSet.contains(backups[rank].name);
    // Every ranked backup must be either kept or pruned, never both and never neither.
    require(keep != isPruned, keep ? "a backup that must stay is pruned" : "a spare backup stays",
            backups[rank].name);
    backupsPruned += isPruned ? 1 : 0;
  }
  // Each pruned ranked backup was counted once, so equal totals mean every pruned name is a
  // readable backup.
  require(backupsPruned == pruned.size(), "only backups' names are pruned");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::int64_t now = input.ConsumeIntegralInRange<std::int64_t>(0, kLatestNow);
  std::set<std::string> unique;
  std::vector<std::string> names;
  // Names of up to 160 bytes reach the rule, which allows at most 128.
  while (input.remaining_bytes() > 0) {
    std::string name = input.ConsumeRandomLengthString(160);
    checkNameRule(name);
    if (const auto moment = backupMoment(name)) {
      require(*moment >= 0 && backupMoment(backupName(*moment)) == moment,
              "a backup's moment names a backup of the same moment", name);
    }
    // Duplicates are dropped, keeping the first-seen order, so each name is unique for the
    // free-name check.
    if (unique.insert(name).second) names.push_back(std::move(name));
  }

  const std::vector<std::string> sorted = sortBackupNames(names);
  require(std::is_sorted(sorted.begin(), sorted.end(), std::greater<>()),
          "the backup list is greatest first");
  require(static_cast<std::size_t>(std::count_if(
              names.begin(), names.end(),
              [](const auto& n) { return n.size() >= 4 && n.ends_with(".bak"); })) == sorted.size(),
          "the backup list holds every name ending in .bak");

  std::optional<std::int64_t> newest;
  for (const std::string& existing : names) {
    if (const auto at = backupMoment(existing); at && (!newest || *at > *newest)) newest = at;
  }
  // A new moment must be at least now, its name must read back, it must not be a name already
  // present, and it must beat the newest existing moment unless that moment has reached
  // kGreatestMoment.
  const std::int64_t moment = nextBackupMoment(names, now);
  const std::string name = backupName(moment);
  require(backupMoment(name) == moment, "a new backup's name is one the host reads back", name);
  require(moment >= now && !unique.contains(name), "a new backup takes a free name from now on",
          name);
  if (newest && *newest < kGreatestMoment) {
    require(moment > *newest, "a new backup is the newest by name", name);
  }
  // Pruning is checked on the folder as found, then with the new backup added and its own moment
  // taken as now.
  checkPruning(names, now);
  names.push_back(name);
  checkPruning(names, moment);
  return 0;
}
