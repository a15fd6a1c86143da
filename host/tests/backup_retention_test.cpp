/*
 * Checks the retention functions on names alone, without touching the disk. backupsToPrune gets
 * backup names, a fixed now and a day function for India's local time, and must return just the
 * names that are outside the ten newest and are not the newest of a local day among the last
 * seven. backupName and backupMoment must round-trip a moment and refuse other names.
 * nextBackupMoment must pick a moment at or after now, later than every readable backup, that
 * reads back from its own name.
 */
#include "backups/backup_retention.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace duzov {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
// India: five and a half hours ahead of UTC, so a local day starts at 18:30 UTC.
constexpr std::int64_t kOffset = 330 * kMinute;
// 2024-05-10 00:00 in India.
constexpr std::int64_t kMay10 = 19853 * kDay - kOffset;
// Noon of May 10 in India, the now every case is judged at.
constexpr std::int64_t kNow = kMay10 + 12 * 60 * kMinute;

// The local day number of a moment: shift by the offset, then round the division down, since C++
// division rounds toward zero. A local -1 ms gives quotient 0 and remainder -1, so it lands on day
// -1, not day 0.
std::int64_t indiaDay(std::int64_t milliseconds) {
  const std::int64_t local = milliseconds + kOffset;
  return local / kDay - (local % kDay < 0 ? 1 : 0);
}

// A backup `daysBack` local days before May 10, at hh:mm India time.
std::string backupAt(int daysBack, int hour, int minute) {
  return backupName(kMay10 - daysBack * kDay + (hour * 60 + minute) * kMinute);
}

// Makes `count` backups on May 10, one minute apart from firstHour:00. For example, todayAt(12, 8)
// runs 08:00 to 08:11, so 08:00 and 08:01 fall outside the ten newest and are not the day's
// newest.
std::vector<std::string> todayAt(int count, int firstHour) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(backupAt(0, firstHour, i));
  return names;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct RetentionCase {
  const char* name;
  std::vector<std::string> names;
  std::vector<std::string> pruned;
};

void PrintTo(const RetentionCase& c, std::ostream* out) { *out << c.name; }

class Retention : public ::testing::TestWithParam<RetentionCase> {};

TEST_P(Retention, KeepsTheTenNewestAndTheNewestOfEachOfTheLastSevenDays) {
  // The order of the pruned names is not part of the rule, so both lists are sorted before
  // comparing.
  std::vector<std::string> pruned = backupsToPrune(GetParam().names, kNow, indiaDay);
  std::vector<std::string> expected = GetParam().pruned;
  std::sort(pruned.begin(), pruned.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(pruned, expected);
}

// In one_a_day_for_nine_days, today's ten are the ten newest. Days 1 and 6 are each their day's
// newest within today and the six days before, while days 7 and 8 lie beyond that, so they go. In
// other_names_stay, names not of the backup form neither count toward the ten nor get pruned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Retention,
    ::testing::Values(
        RetentionCase{"ten_or_fewer", todayAt(10, 8), {}},
        RetentionCase{"twelve_today", todayAt(12, 8), {backupAt(0, 8, 0), backupAt(0, 8, 1)}},
        RetentionCase{
            "one_a_day_for_nine_days",
            joined({todayAt(10, 9),
                    {backupAt(1, 9, 0), backupAt(6, 9, 0), backupAt(7, 9, 0), backupAt(8, 9, 0)}}),
            {backupAt(7, 9, 0), backupAt(8, 9, 0)}},
        RetentionCase{"only_each_days_newest_beyond_ten",
                      joined({todayAt(10, 9),
                              {backupAt(2, 10, 0), backupAt(2, 17, 30), backupAt(2, 23, 59),
                               backupAt(3, 1, 0)}}),
                      {backupAt(2, 10, 0), backupAt(2, 17, 30)}},
        // 00:10 in India is still the previous day in UTC: the local day decides.
        RetentionCase{"local_day_boundary",
                      joined({todayAt(10, 9),
                              {backupAt(6, 0, 10), backupAt(7, 23, 50), backupAt(1, 0, 5),
                               backupAt(2, 23, 55)}}),
                      {backupAt(7, 23, 50)}},
        RetentionCase{"old_backups_beyond_ten",
                      joined({todayAt(3, 9),
                              {backupAt(30, 9, 0), backupAt(31, 9, 0), backupAt(32, 9, 0),
                               backupAt(33, 9, 0), backupAt(34, 9, 0), backupAt(35, 9, 0),
                               backupAt(36, 9, 0), backupAt(37, 9, 0), backupAt(38, 9, 0)}}),
                      {backupAt(37, 9, 0), backupAt(38, 9, 0)}},
        RetentionCase{"other_names_stay",
                      joined({todayAt(10, 9),
                              {"manual.bak", "backup_.bak", "backup_12x4.bak", "Backup_1.bak",
                               "backup_1.BAK", "backup_1.bak.part", "backup_-5.bak",
                               "backup_1234567890123456789.bak", backupAt(20, 9, 0)}}),
                      {backupAt(20, 9, 0)}}),
    [](const ::testing::TestParamInfo<RetentionCase>& info) { return info.param.name; });

TEST(BackupNames, CarryTheirMomentAndNothingElseCounts) {
  EXPECT_EQ(backupName(1718000000123), "backup_1718000000123.bak");
  EXPECT_EQ(backupMoment("backup_1718000000123.bak"), 1718000000123);
  // Twelve digits are read as well as thirteen.
  EXPECT_EQ(backupMoment("backup_999999999999.bak"), 999999999999);
  // A missing number, a letter in it, trailing text, a prefix, a plus sign, an extra suffix or 19
  // digits each make the name no backup.
  for (const char* other :
       {"backup_.bak", "backup_1a.bak", "backup_1.bak ", "xbackup_1.bak", "backup_+1.bak",
        "backup_1.bak.part", "backup_1234567890123456789.bak"}) {
    EXPECT_EQ(backupMoment(other), std::nullopt) << other;
  }
}

struct NextMomentCase {
  const char* name;
  std::vector<std::string> names;
  std::int64_t moment;
};

void PrintTo(const NextMomentCase& c, std::ostream* out) { *out << c.name; }

class NextBackupMoment : public ::testing::TestWithParam<NextMomentCase> {};

TEST_P(NextBackupMoment, IsANameTheHostReadsBack) {
  const NextMomentCase& c = GetParam();
  const std::int64_t moment = nextBackupMoment(c.names, kNow);
  EXPECT_EQ(moment, c.moment);
  // The chosen moment must give a name backupMoment reads back, or the new backup would never be
  // counted or pruned.
  EXPECT_EQ(backupMoment(backupName(moment)), moment);
}

// A moment already taken, or a newer readable backup, moves the pick to one past the newest.
// moment_taken ends at kNow + 2 because kNow and kNow + 1 are both taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextBackupMoment,
    ::testing::Values(
        NextMomentCase{"empty_folder", {}, kNow},
        NextMomentCase{"older_backups_and_other_names", {backupAt(1, 9, 0), "manual.bak"}, kNow},
        NextMomentCase{"clock_went_back", {backupName(kNow + kDay)}, kNow + kDay + 1},
        NextMomentCase{"moment_taken", {backupName(kNow), backupName(kNow + 1)}, kNow + 2},
        // The fuzzer's find: the new name had 19 digits, so it never took part in pruning and
        // every later backup got one more such name.
        NextMomentCase{"newest_at_the_greatest_moment",
                       {"backup_999999999999999999.bak", backupName(kNow)},
                       kNow + 1}),
    [](const ::testing::TestParamInfo<NextMomentCase>& info) { return info.param.name; });

}  // namespace
}  // namespace duzov
