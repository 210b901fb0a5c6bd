/*
 * Tests check how sizes and counts are worded, the questions and notes built from them, the
 * free-space check, and the rule for when a last text gets a file of its own. SizeWords uses
 * decimal units with one decimal below 10 of a unit and none from 10 on. It moves to the next unit
 * whenever rounding would reach 1000. WhySeriesDoesNotFit is compared with the real free space of
 * the system's temporary folder.
 */
#include "core/series/series_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "core/series/series_plan.h"

namespace core {
namespace {

// Traces: 9949 rounds to 9.9 KB but 9950 to 10 KB, and 999499 stays 999 KB while 999500 would
// round to 1000 KB and so reads as 1.0 MB.
TEST(SeriesSize, SizesAndCountsReadAsAPersonWritesThem) {
    const struct {
        std::int64_t bytes;
        const char* words;
    } sizes[] = {
        {0, "0 bytes"},      {1, "1 byte"},      {999, "999 bytes"},          {1000, "1.0 KB"},
        {5234, "5.2 KB"},    {9949, "9.9 KB"},   {9950, "10 KB"},             {999499, "999 KB"},
        {999500, "1.0 MB"},  {2700000, "2.7 MB"}, {270000000000, "270 GB"},
        {std::numeric_limits<std::int64_t>::max(), "9.2 EB"},
    };
    for (const auto& c : sizes) EXPECT_EQ(SizeWords(c.bytes), c.words) << c.bytes;
    EXPECT_EQ(GroupedNumber(100000), "100,000");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1000), "1,000");
    EXPECT_EQ(GroupedNumber(-1234567), "-1,234,567");
}

TEST(SeriesSize, AskingAndNotes) {
    EXPECT_EQ(ManyFilesQuestion({100000, 270000000000}), "This series writes 100,000 files, about 270 GB. Write them?");
    EXPECT_EQ(LargestFileWords(1500000), "the largest file is 1.5 MB");
    // A size equal to ThumbnailLimitBytes gets no note; 2,700,000, which is above it, gets the
    // note about thumbnails.
    EXPECT_EQ(LargestFileWords(ThumbnailLimitBytes), "the largest file is 2.0 MB");
    EXPECT_EQ(LargestFileWords(2700000), "the largest file is 2.7 MB (more than the 2 MB video sites commonly take "
                                         "for a thumbnail; \"PNG, smaller\" or JPEG makes smaller files)");
}

TEST(SeriesSize, ASeriesLargerThanTheFreeSpaceDoesNotFit) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(WhySeriesDoesNotFit({10, 1000}, folder));
    const auto why = WhySeriesDoesNotFit({100000, std::numeric_limits<std::int64_t>::max()}, folder);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->rfind("The series needs about 9.2 EB, but only ", 0), 0u) << *why;
    EXPECT_TRUE(why->ends_with(" are free in " + folder + ".")) << *why;
    // When the free space cannot be read, for example because the folder does not exist, the check
    // gives no reason and the series is not blocked.
    EXPECT_FALSE(WhySeriesDoesNotFit({1, std::numeric_limits<std::int64_t>::max()}, "/no/such/folder"))
        << "free space that cannot be told stops nothing";
}

TEST(SeriesPlan, ALastTextThatCannotNameItsOwnFileIsToldWhy) {
    const struct {
        const char* name;
        std::string lastText;
        std::int64_t start, stop, format;
        // An empty why means the last text gets its file; otherwise why only has to appear
        // somewhere in the returned reason.
        const char* why;  // empty: it gets its file
    } cases[] = {
        {"plain", "End", 1, 50, 0, ""},
        {"slash", "sub/x", 1, 50, 0,
         "No file for the last text \"sub/x\": it holds a \"/\", which would put its file in another folder"},
        {"nul", std::string("a\0b", 3), 1, 50, 0, "it holds a NUL character"},
        {"numbered file", "00002", 1, 50, 0,
         "No file for the last text \"00002\": that name belongs to the file of number 2 of this series"},
        {"number outside the range", "00099", 1, 50, 0, ""},
        {"four digits name no file", "0002", 1, 50, 0, ""},
        {"no last frame", "sub/x", 5, 1, 0, ""},
        {"no writer", "sub/x", 1, 50, 9, ""},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.LastText = c.lastText;
        settings.RangeStart = c.start;
        settings.RangeStop = c.stop;
        settings.Format = c.format;
        const std::optional<std::string> why = WhyLastTextIsNotWritten(settings);
        EXPECT_EQ(why.has_value(), *c.why != '\0') << c.name;
        if (why) {
            EXPECT_NE(why->find(c.why), std::string::npos) << c.name << ": " << *why;
        }
    }
}

}  // namespace
}  // namespace core
