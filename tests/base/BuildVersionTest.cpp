/*
 * Checks that the compiler's date text becomes a yyyymmdd number and its time text becomes a count
 * of seconds since midnight, and that build order compares the date before the time.
 */
#include "base/BuildVersion.h"

#include <gtest/gtest.h>

TEST(BuildVersion, NumbersFromTheCompileTexts)
{
    struct Case {
        const char* date;
        const char* time;
        int buildDate;
        int buildTime;
    };
    // Each time number counts seconds since midnight: 09:07:05 gives 9·3600 + 7·60 + 5 = 32825,
    // and 23:59:59 gives 86399.
    const Case cases[] = {
        {"Mar  5 2024", "09:07:05", 20240305, 32825},  // two blanks before a one-digit day
        {"Mar 27 2024", "23:59:59", 20240327, 86399},
        {"Jan  1 2025", "00:00:00", 20250101, 0},
        {"Dec 31 1999", "12:00:01", 19991231, 43201},
        {"Sep 10 2026", "17:45:23", 20260910, 63923},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildDateNumber(c.date), c.buildDate) << c.date;
        EXPECT_EQ(BuildTimeNumber(c.time), c.buildTime) << c.time;
    }
}

TEST(BuildVersion, TheDateDecidesFirst)
{
    EXPECT_TRUE(IsLaterBuild(20240305, 32826, 20240305, 32825));
    EXPECT_FALSE(IsLaterBuild(20240305, 32825, 20240305, 32825));
    EXPECT_FALSE(IsLaterBuild(20240304, 86399, 20240305, 32825));  // an earlier day, a later time
    EXPECT_TRUE(IsLaterBuild(20240306, 1, 20240305, 32825));
    // Any real build is later than a zero date and zero time.
    EXPECT_TRUE(IsLaterBuild(20240305, 0, 0, 0));
}
