/// @file LocalClock.h Local date and time in the zone that TZ names, and ticks of civil date-times.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>

namespace eng {

/// Civil dates and the local zone.
///
/// Times are ticks: whole 100 ns intervals since 0001-01-01 00:00 of the proleptic Gregorian calendar.
/// A tick count is either an instant counted in UTC ("UTC ticks") or a wall-clock reading in the local
/// zone ("local ticks"); the offset functions convert between the two. The zone is the process's TZ
/// setting, re-read on every query, so changing TZ (even without calling tzset) takes effect at once.
class LocalClock {
public:
    struct Date {
        int year = 1;  ///< proleptic Gregorian year, 1 to 9999 for the dates we store
        int month = 1; ///< 1 to 12
        int day = 1;   ///< 1 to 31
        friend auto operator<=>(const Date&, const Date&) = default;
    };

    /// The current instant; tests replace it to fix today's date.
    using NowSource = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    /// 9999-12-31 23:59:59.9999999, the last tick of the calendar we represent.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// Reads the system clock.
    LocalClock();
    explicit LocalClock(NowSource now);
    /// An empty source goes back to the system clock.
    void SetNowSource(NowSource now);

    std::int64_t NowUtcTicks() const;
    std::int64_t NowLocalTicks() const;
    /// Today's local date.
    Date Today() const;
    /// Local ticks of today's local midnight.
    std::int64_t TodayMidnight() const;
    /// The instant (UTC ticks) of today's local midnight.
    std::int64_t TodayMidnightUtc() const;

    /// Days from 0001-01-01 to the date; negative before it.
    static constexpr std::int64_t DayNumber(const Date& date);
    static constexpr std::int64_t TicksOf(const Date& date) { return DayNumber(date) * TicksPerDay; }
    static constexpr std::int64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0,
                                          int second = 0) {
        return TicksOf(Date{year, month, day}) +
               ((std::int64_t{hour} * 60 + minute) * 60 + second) * TicksPerSecond;
    }
    /// The date a tick count falls on (the day containing it, also before year 1).
    static Date DateOf(std::int64_t ticks);
    /// Ticks since that day's midnight, 0 to TicksPerDay - 1.
    static std::int64_t TimeOfDay(std::int64_t ticks);

    /// Whole days from one date to another; negative when `to` lies before `from`.
    static std::int64_t DaysBetween(const Date& from, const Date& to) {
        return DayNumber(to) - DayNumber(from);
    }
    /// Whole days between two tick counts, a part day dropped, negative when `to` lies before `from`.
    static std::int64_t WholeDaysBetween(std::int64_t from, std::int64_t to) {
        return (to - from) / TicksPerDay;
    }

    /// Local time minus UTC, in ticks, in force at a UTC instant. Instants outside 0..MaxTicks use
    /// the offset at the nearer end of that range.
    static std::int64_t OffsetAtUtc(std::int64_t utcTicks);
    /// Local time minus UTC, in ticks, in force at a local wall-clock time. A time that occurs twice
    /// (clocks set back) takes the smaller offset; a time skipped by clocks set forward takes the
    /// offset in force just before the skip.
    static std::int64_t OffsetAtLocal(std::int64_t localTicks);
    static std::int64_t ToLocal(std::int64_t utcTicks) { return utcTicks + OffsetAtUtc(utcTicks); }
    static std::int64_t ToUtc(std::int64_t localTicks) { return localTicks - OffsetAtLocal(localTicks); }

    /// UTC ticks of a system-clock instant (rounded down to whole ticks).
    static std::int64_t TicksOfInstant(std::chrono::system_clock::time_point instant);

private:
    NowSource now_; ///< empty = the system clock
};

constexpr std::int64_t LocalClock::DayNumber(const Date& date) {
    // Days from civil, counting years from March so the leap day ends the year.
    const std::int64_t y = std::int64_t{date.year} - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // era * 146097 + dayOfEra counts from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + dayOfEra - 306;
}

} // namespace eng
