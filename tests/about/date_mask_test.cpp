/*
 * Checks FormatTimeWithMask, which writes a count of seconds since 1970 as a UTC date and time
 * through a mask of codes such as %dd, %mm, %yy, %yyyy, %hh, %nn and %ss. The cases pin dates
 * before 1970, the leap rules of centuries, years past 9999 and before 1, and how %% and unknown
 * codes pass through.
 */
#include "about/date_mask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace about {
namespace {

TEST(FormatTimeWithMask, CalendarDatesInUtc) {
    const struct {
        std::int64_t seconds;
        const char* mask;
        const char* expected;
    } cases[] = {
        {1471896949, "%dd.%mm.%yyyy", "22.08.2016"},
        {1471896949, "%yyyy-%mm-%dd %hh:%nn:%ss", "2016-08-22 20:15:49"},
        {0, "%dd.%mm.%yyyy %hh:%nn:%ss", "01.01.1970 00:00:00"},
        {-1, "%dd.%mm.%yyyy %hh:%nn:%ss", "31.12.1969 23:59:59"},
        {951782400, "%dd.%mm.%yy", "29.02.00"},          // leap day of a century leap year
        {4107542400, "%dd.%mm.%yyyy", "01.03.2100"},     // 2100 has no 29 February
        {253402300799, "%dd.%mm.%yyyy", "31.12.9999"},
        {253402300800, "%dd.%mm.%yyyy", "01.01.10000"},
        {-62135596800, "%dd.%mm.%yyyy", "01.01.0001"},
        {-62135596801, "%dd.%mm.%yyyy", "31.12.0000"},
        {0, "100%% %x %", "100% %x %"},
        {0, "", ""},
    };
    // A count of -1 lands on the last second of 1969, so negative counts fall on the earlier day;
    // five-digit years are written in full; %% gives one %, while %x and a lone trailing % are
    // copied as they stand.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeWithMask(c.seconds, c.mask), c.expected) << c.seconds << " " << c.mask;
    }
}

TEST(FormatTimeWithMask, ExtremeTimesGiveADateAndNoFault) {
    EXPECT_FALSE(FormatTimeWithMask(std::numeric_limits<std::int64_t>::max(), "%dd.%mm.%yyyy").empty());
    EXPECT_EQ(FormatTimeWithMask(std::numeric_limits<std::int64_t>::min(), "%yyyy").substr(0, 1), "-");
}

TEST(FormatTimeWithMask, TimeZoneChangesNothing) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    // POSIX TZ strings count offsets west of UTC, so XYZ+12 is 12 hours behind UTC and ABC-14 is
    // 14 hours ahead; at 20:15:49 and 23:59:59 UTC these zones are on another local day, so an
    // unchanged date shows UTC is used.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/Adak", "XYZ+12", "ABC-14"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(FormatTimeWithMask(1471896949, "%dd.%mm.%yyyy"), "22.08.2016") << zone;
        EXPECT_EQ(FormatTimeWithMask(1471910399, "%dd.%mm.%yyyy"), "22.08.2016") << zone;  // 23:59:59
    }
    // TZ is put back as it was, so later tests in the process see the zone they started with.
    if (before) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
}  // namespace about
