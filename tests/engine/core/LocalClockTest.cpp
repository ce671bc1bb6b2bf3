/*
 * Checks the conversions between dates, 100 ns ticks counted from 0001-01-01, and local time. The
 * tick and day tests are plain arithmetic and need no time zone. The zone tests hold a
 * ScopedTimeZone while they convert, because offsets follow the zone in force at the call. The
 * last group asks a clock object for today, first with an injected instant and then with the
 * system clock.
 */
#include "engine/core/LocalClock.h"

#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

using eng::LocalClock;
using Date = LocalClock::Date;

namespace {

// 36'000'000'000 ticks, the number that some rows below write out.
constexpr std::int64_t kHour = 3600 * LocalClock::TicksPerSecond;
constexpr std::int64_t kMinute = 60 * LocalClock::TicksPerSecond;

// Built with std::chrono alone, so an expected instant doesn't come from the code under test.
std::chrono::system_clock::time_point UtcInstant(int year, int month, int day, int hour, int minute) {
    const auto days = std::chrono::sys_days(std::chrono::year(year) / month / day);
    return days + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Works on its own copy and carries upwards: 28 February 2023 becomes 1 March, while in 2024 it
// becomes the 29th. After 31 December the month passes 12, goes back to 1 and the year grows.
Date Successor(Date d) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = (d.month == 2 && IsLeap(d.year)) ? 29 : kLengths[d.month - 1];
    if (++d.day > length) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

} // namespace

TEST(LocalClockTicks, KnownDates) {
    struct Case {
        std::int64_t ticks;
        std::int64_t expected;
    };
    // Midnight on the first day of year 1 is tick 0. The row with 13:45:30 lies 49'530 s after its
    // midnight, which adds 495'300'000'000 ticks.
    const Case cases[] = {
        {LocalClock::TicksOf(1, 1, 1), 0},
        {LocalClock::TicksOf(1, 1, 2), LocalClock::TicksPerDay},
        {LocalClock::TicksOf(1970, 1, 1), 621'355'968'000'000'000},
        {LocalClock::TicksOf(2000, 1, 1), 630'822'816'000'000'000},
        {LocalClock::TicksOf(2026, 12, 18), 639'331'488'000'000'000},
        {LocalClock::TicksOf(2026, 12, 18, 13, 45, 30), 639'331'983'300'000'000},
        {LocalClock::TicksOf(9999, 12, 31, 23, 59, 59), 3'155'378'975'990'000'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ticks, c.expected);
    }
}

TEST(LocalClockTicks, EveryDayOfTheCalendarFollowsTheDayBefore) {
    // Walks 0001-01-01 to 9999-12-31 one day at a time against an independent successor rule.
    Date date{1, 1, 1};
    // Has no end condition: it leaves through the break on the last date, or through FAIL, which
    // returns at the first wrong day instead of reporting every one after it.
    for (std::int64_t n = 0;; ++n) {
        // The last tick of day n is the strictest one to test: one more would belong to day n + 1.
        const std::int64_t lastTick = n * LocalClock::TicksPerDay + LocalClock::TicksPerDay - 1;
        if (LocalClock::DayNumber(date) != n || LocalClock::DateOf(lastTick) != date) {
            FAIL() << date.year << "-" << date.month << "-" << date.day << " is not day " << n;
        }
        if (date == Date{9999, 12, 31}) {
            // The range ends with the last tick of 9999-12-31, not with the midnight after it.
            EXPECT_EQ(n * LocalClock::TicksPerDay + LocalClock::TicksPerDay - 1, LocalClock::MaxTicks);
            break;
        }
        date = Successor(date);
    }
}

TEST(LocalClockTicks, TicksBeforeYearOneBelongToTheDayBefore) {
    // Needs division that rounds down. Plain integer division gives 0 for -1 / TicksPerDay, which
    // would place this tick in year 1.
    EXPECT_EQ(LocalClock::DateOf(-1), (Date{0, 12, 31}));
    EXPECT_EQ(LocalClock::TimeOfDay(-1), LocalClock::TicksPerDay - 1);
    EXPECT_EQ(LocalClock::DateOf(-36'000'000'000), (Date{0, 12, 31}));
    // One hour before the start of year 1 is 23:00 on the day before, so the time of day stays
    // between 0 and TicksPerDay - 1.
    EXPECT_EQ(LocalClock::TimeOfDay(-36'000'000'000), 23 * kHour);
}

TEST(LocalClockTicks, InstantsConvertToTicksRoundingDown) {
    using namespace std::chrono;
    EXPECT_EQ(LocalClock::TicksOfInstant(system_clock::time_point{}), LocalClock::UnixEpochTicks);
    // One nanosecond is a hundredth of a tick. Before the epoch, cutting off the fraction would
    // round up to the epoch itself.
    EXPECT_EQ(LocalClock::TicksOfInstant(system_clock::time_point{} - nanoseconds(1)),
              LocalClock::UnixEpochTicks - 1);
    EXPECT_EQ(LocalClock::TicksOfInstant(UtcInstant(2026, 12, 18, 13, 45)),
              LocalClock::TicksOf(2026, 12, 18, 13, 45));
}

TEST(LocalClockDays, DaysBetweenDatesAndPartDaysDropped) {
    struct Case {
        Date from;
        Date to;
        std::int64_t days;
    };
    // The two February rows differ only in the leap day: 2 days in 2024, 1 in 2023. The longest
    // span is one less than the number of days in the calendar, since the first day isn't counted.
    const Case cases[] = {
        {{2026, 12, 18}, {2026, 12, 19}, 1}, {{2026, 12, 19}, {2026, 12, 18}, -1},
        {{2024, 2, 28}, {2024, 3, 1}, 2},    {{2023, 2, 28}, {2023, 3, 1}, 1},
        {{2026, 12, 31}, {2027, 1, 1}, 1},   {{1, 1, 1}, {9999, 12, 31}, 3'652'058},
        {{2026, 12, 18}, {2026, 12, 18}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalClock::DaysBetween(c.from, c.to), c.days) << c.from.year << "-" << c.from.month;
    }

    const std::int64_t midnight = LocalClock::TicksOf(2026, 12, 18);
    // 36 h is a day and a half and counts as 1; the part day is dropped until 48 h are full.
    EXPECT_EQ(LocalClock::WholeDaysBetween(midnight, midnight + 36 * kHour), 1);
    EXPECT_EQ(LocalClock::WholeDaysBetween(midnight, midnight + 47 * kHour), 1);
    EXPECT_EQ(LocalClock::WholeDaysBetween(midnight, midnight + 48 * kHour), 2);
    // Going backwards the part day is dropped too: minus one and a half gives -1, where rounding
    // down would give -2.
    EXPECT_EQ(LocalClock::WholeDaysBetween(midnight, midnight - 36 * kHour), -1);
}

TEST(LocalClockZone, OffsetAtAUtcInstantFollowsTz) {
    struct Case {
        const char* zone;
        std::int64_t utc;
        std::int64_t offset;
    };
    // Paris appears in winter and in summer because the offset depends on the instant as well as
    // on the zone. Kolkata covers an offset that isn't a whole number of hours.
    const Case cases[] = {
        {"UTC", LocalClock::TicksOf(2026, 12, 18), 0},
        {"UTC-1", LocalClock::TicksOf(2026, 7, 1), kHour}, // POSIX signs run west-positive
        {"UTC+5", LocalClock::TicksOf(2026, 7, 1), -5 * kHour},
        {"Europe/Paris", LocalClock::TicksOf(2026, 12, 18), kHour},
        {"Europe/Paris", LocalClock::TicksOf(2026, 7, 1), 2 * kHour},
        {"America/New_York", LocalClock::TicksOf(2026, 12, 18), -5 * kHour},
        {"Asia/Kolkata", LocalClock::TicksOf(2026, 12, 18), 5 * kHour + 30 * kMinute},
        // Outside the calendar the nearer end decides.
        {"UTC-1", -36'000'000'000, kHour},
        {"UTC-1", LocalClock::MaxTicks + kHour, kHour},
    };
    for (const auto& c : cases) {
        // Lives for one pass, so every row is converted under its own zone.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(LocalClock::OffsetAtUtc(c.utc), c.offset) << c.zone;
    }
}

TEST(LocalClockZone, OffsetAtALocalTimeAroundClockChanges) {
    struct Case {
        const char* zone;
        std::int64_t local;
        std::int64_t offset;
        const char* why;
    };
    // In Paris the spring clock jumps from 02:00 to 03:00, so 02:30 never occurs and takes the +1
    // h that held before. In autumn it goes back from 03:00 to 02:00, so 02:30 occurs at +2 h and
    // again at +1 h, and the smaller is chosen. Santiago makes its jump at midnight, so the start
    // of that day is itself a skipped time and keeps -4 h.
    const Case cases[] = {
        {"Europe/Paris", LocalClock::TicksOf(2026, 3, 29, 1, 30), kHour, "just before the spring change"},
        {"Europe/Paris", LocalClock::TicksOf(2026, 3, 29, 2, 30), kHour, "skipped: the offset before"},
        {"Europe/Paris", LocalClock::TicksOf(2026, 3, 29, 3, 0), 2 * kHour, "just after the spring change"},
        {"Europe/Paris", LocalClock::TicksOf(2026, 10, 25, 2, 30), kHour, "twice: the smaller offset"},
        {"Europe/Paris", LocalClock::TicksOf(2026, 10, 25, 3, 0), kHour, "after the autumn change"},
        {"Europe/Paris", LocalClock::TicksOf(2026, 10, 25, 1, 59), 2 * kHour, "before the autumn change"},
        {"America/Santiago", LocalClock::TicksOf(2024, 9, 8), -4 * kHour, "a skipped midnight"},
        {"America/Santiago", LocalClock::TicksOf(2024, 9, 8, 1, 0), -3 * kHour, "the hour after it"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(LocalClock::OffsetAtLocal(c.local), c.offset) << c.zone << ": " << c.why;
    }
}

TEST(LocalClockZone, LocalAndUtcConvertBothWays) {
    ScopedTimeZone zone("America/New_York");
    // Chosen so that the date changes: 03:00 UTC less five hours is 22:00 on the 17th. No clock
    // change is near, so the way back gives the same instant.
    const std::int64_t utc = LocalClock::TicksOf(2026, 12, 18, 3, 0);
    EXPECT_EQ(LocalClock::ToLocal(utc), LocalClock::TicksOf(2026, 12, 17, 22, 0));
    EXPECT_EQ(LocalClock::ToUtc(LocalClock::ToLocal(utc)), utc);
}

TEST(LocalClockToday, TodayIsTheLocalDateOfTheInjectedInstant) {
    // One hour east of UTC, 23:30 on the 17th is already 00:30 on the 18th. That local day began
    // at 23:00 UTC on the 17th.
    LocalClock clock([] { return UtcInstant(2026, 12, 17, 23, 30); });
    ScopedTimeZone zone("UTC-1");
    EXPECT_EQ(clock.Today(), (Date{2026, 12, 18}));
    EXPECT_EQ(clock.TodayMidnight(), LocalClock::TicksOf(2026, 12, 18));
    EXPECT_EQ(clock.TodayMidnightUtc(), LocalClock::TicksOf(2026, 12, 17, 23, 0));
    EXPECT_EQ(clock.NowLocalTicks(), LocalClock::TicksOf(2026, 12, 18, 0, 30));

    // The same clock object and instant, now at 18:30 on the 17th. The answer has to change with
    // the zone, so today's date can't be kept from the earlier calls.
    zone.Set("America/New_York");
    EXPECT_EQ(clock.Today(), (Date{2026, 12, 17}));
    EXPECT_EQ(clock.TodayMidnightUtc(), LocalClock::TicksOf(2026, 12, 17, 5, 0));

    // Replaces the source given to the constructor; noon UTC is 07:00 in New York, still the 19th.
    clock.SetNowSource([] { return UtcInstant(2026, 12, 19, 12, 0); });
    EXPECT_EQ(clock.Today(), (Date{2026, 12, 19}));
}

TEST(LocalClockToday, WithoutASourceItFollowsTheSystemClock) {
    LocalClock clock;
    // Readings on both sides bracket the clock's own, so no exact value is needed. Equality is
    // allowed because readings may fall within the same tick.
    const std::int64_t before = LocalClock::TicksOfInstant(std::chrono::system_clock::now());
    const std::int64_t now = clock.NowUtcTicks();
    const std::int64_t after = LocalClock::TicksOfInstant(std::chrono::system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
