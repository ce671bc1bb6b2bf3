#include "engine/core/LocalClock.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace eng {

namespace {

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

static_assert(LocalClock::TicksOf(1970, 1, 1) == LocalClock::UnixEpochTicks);
static_assert(LocalClock::TicksOf(9999, 12, 31, 23, 59, 59) + LocalClock::TicksPerSecond - 1 ==
              LocalClock::MaxTicks);

} // namespace

LocalClock::LocalClock() = default;

LocalClock::LocalClock(NowSource now) : now_(std::move(now)) {}

void LocalClock::SetNowSource(NowSource now) {
    now_ = std::move(now);
}

std::int64_t LocalClock::NowUtcTicks() const {
    return TicksOfInstant(now_ ? now_() : std::chrono::system_clock::now());
}

std::int64_t LocalClock::NowLocalTicks() const {
    return ToLocal(NowUtcTicks());
}

LocalClock::Date LocalClock::Today() const {
    return DateOf(NowLocalTicks());
}

std::int64_t LocalClock::TodayMidnight() const {
    return TicksOf(Today());
}

std::int64_t LocalClock::TodayMidnightUtc() const {
    return ToUtc(TodayMidnight());
}

LocalClock::Date LocalClock::DateOf(std::int64_t ticks) {
    // Civil from days, the inverse of DayNumber.
    const std::int64_t z = FloorDiv(ticks, TicksPerDay) + 306;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return Date{static_cast<int>(year), month, day};
}

std::int64_t LocalClock::TimeOfDay(std::int64_t ticks) {
    return ticks - FloorDiv(ticks, TicksPerDay) * TicksPerDay;
}

std::int64_t LocalClock::OffsetAtUtc(std::int64_t utcTicks) {
    const std::int64_t clamped = std::clamp<std::int64_t>(utcTicks, 0, MaxTicks);
    const auto seconds = static_cast<std::time_t>(FloorDiv(clamped - UnixEpochTicks, TicksPerSecond));
    // Picks up a TZ that changed since the last query; cheap when it did not.
    ::tzset();
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return std::int64_t{local.tm_gmtoff} * TicksPerSecond;
}

std::int64_t LocalClock::OffsetAtLocal(std::int64_t localTicks) {
    // A wall-clock time maps back to an instant through an offset in force around it; try the
    // offsets a day either side and keep those that agree with the instant they give.
    const std::int64_t before = OffsetAtUtc(localTicks - TicksPerDay);
    const std::int64_t after = OffsetAtUtc(localTicks + TicksPerDay);
    const bool beforeFits = OffsetAtUtc(localTicks - before) == before;
    const bool afterFits = OffsetAtUtc(localTicks - after) == after;
    if (beforeFits && afterFits) {
        return std::min(before, after);
    }
    if (afterFits) {
        return after;
    }
    // Either only the earlier offset fits, or the time was skipped and the earlier offset rules.
    return before;
}

std::int64_t LocalClock::TicksOfInstant(std::chrono::system_clock::time_point instant) {
    const auto sinceEpoch =
        std::chrono::floor<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            instant.time_since_epoch());
    return UnixEpochTicks + sinceEpoch.count();
}

} // namespace eng
