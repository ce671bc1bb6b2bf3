/*
 * Pins down the 64-bit word in which a local date is stored: bit 63 is a mark and the low 62 bits
 * hold the ticks of that instant in UTC. Pack converts from the zone in force when writing and
 * Unpack into the zone in force when reading, so one word can give different local times. PackText
 * and UnpackText carry the same word as signed decimal text. The tests switch zones with
 * ScopedTimeZone, which must be alive while the conversions run.
 */
#include "Scripts/LevelManager/PackedLocalDate.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Preferences.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using eng::LocalClock;

namespace {

// One hour in ticks; at ten million ticks a second this is 36,000,000,000.
constexpr std::int64_t kHour = 3600 * LocalClock::TicksPerSecond;

// 2026-12-18 00:00 at UTC+01:00: the ticks of that midnight minus one hour, with bit 63 set.
constexpr const char* kDec18AtPlusOne = "-8584040584854775808";

} // namespace

TEST(PackedLocalDate, ADateWrittenAtUtcPlusOneReadsBackAsTheSameMidnightThere) {
    // Both spellings of UTC+01:00 in December: a zone name, and POSIX (whose sign runs the other way).
    for (const char* zoneName : {"Europe/Paris", "UTC-1"}) {
        SCOPED_TRACE(zoneName);
        ScopedTimeZone zone(zoneName);
        const std::string text = PackedLocalDate::PackText(LocalClock::TicksOf(2026, 12, 18));
        EXPECT_EQ(text, kDec18AtPlusOne);

        // The cast to unsigned keeps the bit pattern of the negative number, so the mask can strip
        // the mark and leave the UTC ticks.
        const auto low = static_cast<std::uint64_t>(std::stoll(text)) & PackedLocalDate::TicksMask;
        EXPECT_EQ(static_cast<std::int64_t>(low), LocalClock::TicksOf(2026, 12, 18) - 36'000'000'000);

        const auto read = PackedLocalDate::UnpackText(text);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.localTicks, LocalClock::TicksOf(2026, 12, 18));
    }
}

TEST(PackedLocalDate, ReadInAnotherZoneItIsTheLocalTimeOfTheSameInstant) {
    struct Case {
        const char* zone;
        std::int64_t local;
    };
    // The word stands for 23:00 UTC on 17 December. New York is five hours behind in winter,
    // giving 18:00 that day; Kolkata is five and a half hours ahead, giving 04:30 on the 18th.
    const Case cases[] = {
        {"UTC", LocalClock::TicksOf(2026, 12, 17, 23, 0)},
        {"America/New_York", LocalClock::TicksOf(2026, 12, 17, 18, 0)},
        {"Asia/Tokyo", LocalClock::TicksOf(2026, 12, 18, 8, 0)},
        {"Asia/Kolkata", LocalClock::TicksOf(2026, 12, 18, 4, 30)},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        const auto read = PackedLocalDate::UnpackText(kDec18AtPlusOne);
        ASSERT_TRUE(read) << c.zone << ": " << read.error;
        EXPECT_EQ(read.localTicks, c.local) << c.zone;
    }
}

TEST(PackedLocalDate, EveryWrittenMidnightIsNegativeAndReadsBackInItsZone) {
    // Starts at 2 January of year 1, because the midnight before it can fall below tick 0 in UTC,
    // which the next test covers. 29 March and 25 October 2026 are days on which Paris changes its
    // clocks, so midnight has a different offset from noon.
    const LocalClock::Date dates[] = {{1, 1, 2},      {1582, 10, 15}, {1970, 1, 1},
                                      {2024, 2, 29},  {2026, 3, 29},  {2026, 10, 25},
                                      {2026, 12, 31}, {2038, 1, 19},  {9999, 12, 31}};
    // Kiritimati is 14 hours ahead of UTC today, and the POSIX name "UTC+12" means 12 hours
    // behind, so the shift is tried far in both directions.
    for (const char* zoneName : {"UTC", "Europe/Paris", "America/New_York", "Pacific/Kiritimati", "UTC+12"}) {
        ScopedTimeZone zone(zoneName);
        for (const auto& date : dates) {
            const std::int64_t midnight = LocalClock::TicksOf(date);
            const std::int64_t word = PackedLocalDate::Pack(midnight);
            EXPECT_LT(word, 0);
            EXPECT_EQ(static_cast<std::uint64_t>(word) >> 62, 2u) << "bit 63 set, bit 62 clear";
            const auto read = PackedLocalDate::Unpack(word);
            ASSERT_TRUE(read) << zoneName << " " << date.year << ": " << read.error;
            EXPECT_EQ(read.localTicks, midnight) << zoneName << " " << date.year << "-" << date.month;
        }
    }
}

TEST(PackedLocalDate, AMidnightInYearOneAheadOfUtcWrapsAroundTwoToTheSixtyTwo) {
    ScopedTimeZone zone("UTC-1");
    // Local tick 0 at UTC+01:00 is one hour before tick 0 in UTC. The low 62 bits cannot hold a
    // negative number, so it is stored as 2^62 minus one hour, and Unpack has to read such a value
    // as negative.
    const std::int64_t word = PackedLocalDate::Pack(0);
    EXPECT_EQ(std::to_string(word), "-4611686054427387904");
    EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::uint64_t>(word) & PackedLocalDate::TicksMask),
              PackedLocalDate::Wrap - kHour);

    auto read = PackedLocalDate::Unpack(word);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.localTicks, 0);

    // In UTC the instant lies before year 1; one day is added back, as the format has it.
    zone.Set("UTC");
    read = PackedLocalDate::Unpack(word);
    ASSERT_TRUE(read) << read.error;
    // Minus one hour plus 24 hours is 23:00: the time of day is right, though the day is not.
    EXPECT_EQ(read.localTicks, 23 * kHour);
}

TEST(PackedLocalDate, UnmarkedWordsAreTicksAsTheyStand) {
    ScopedTimeZone zone("Asia/Tokyo");
    // Without the mark no zone is applied; in Tokyo a mistaken conversion would show up as nine
    // hours.
    const auto read = PackedLocalDate::Unpack(LocalClock::TicksOf(2026, 12, 18));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.localTicks, LocalClock::TicksOf(2026, 12, 18));
}

TEST(PackedLocalDate, InvalidValuesAreAnErrorResult) {
    ScopedTimeZone zone("UTC");
    const std::uint64_t mark = PackedLocalDate::LocalMark;
    const std::int64_t beyond = LocalClock::MaxTicks + 1;
    // The first word is marked and one tick past the maximum. The second stands for one day and
    // one tick before year 1, so adding a day back still leaves -1. The last two are unmarked and
    // too large.
    const std::int64_t words[] = {
        static_cast<std::int64_t>(mark | static_cast<std::uint64_t>(beyond)),
        static_cast<std::int64_t>(
            mark | (PackedLocalDate::TicksMask - static_cast<std::uint64_t>(LocalClock::TicksPerDay))),
        beyond,
        static_cast<std::int64_t>(PackedLocalDate::TicksMask),
    };
    for (const std::int64_t word : words) {
        const auto read = PackedLocalDate::Unpack(word);
        EXPECT_FALSE(read) << word;
        EXPECT_FALSE(read.error.empty()) << word;
    }

    // The whole text has to be the number: surrounding spaces, trailing letters, hex and exponents
    // are refused, as is a value beyond 64 bits.
    const char* texts[] = {
        "",     "-",  "abc", "12x", " -8584040584854775808", "-8584040584854775808 ", "-99999999999999999999",
        "0x10", "1e9"};
    for (const char* text : texts) {
        const auto read = PackedLocalDate::UnpackText(text);
        EXPECT_FALSE(read) << '"' << text << '"';
        EXPECT_NE(read.error.find("not a signed 64-bit decimal"), std::string::npos) << read.error;
    }
}

TEST(PackedLocalDate, TheClaimDateSurvivesTheStoreAndAnotherZone) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const auto path = folder / "prefs.json";
    ScopedTimeZone zone("Europe/Paris");
    {
        eng::Preferences prefs(path);
        prefs.SetString(PrefKeys::LastClaimDate,
                        PackedLocalDate::PackText(LocalClock::TicksOf(2026, 12, 18)));
        ASSERT_TRUE(prefs.Save());
    }
    // A new object on the same path, so the text checked below comes from the file and not from
    // the writer's memory.
    eng::Preferences reread(path);
    ASSERT_TRUE(reread.HasKey(PrefKeys::LastClaimDate));
    const std::string stored = reread.GetString(PrefKeys::LastClaimDate, "");
    EXPECT_EQ(stored, kDec18AtPlusOne);
    EXPECT_EQ(PackedLocalDate::UnpackText(stored).localTicks, LocalClock::TicksOf(2026, 12, 18));

    // Only the zone changes, not the text, yet the date read moves to the day before.
    zone.Set("America/New_York");
    EXPECT_EQ(PackedLocalDate::UnpackText(stored).localTicks, LocalClock::TicksOf(2026, 12, 17, 18, 0));
}
