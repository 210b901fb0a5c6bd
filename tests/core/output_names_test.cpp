/*
 * Tests the naming pieces of a numbered series. OutputBase drops only a file's extension, and
 * FileNumber gives the rightmost five characters of a zero-padded decimal. CanStandInFileName says
 * whether text may appear in a file name.
 */
#include "core/series/output_names.h"

#include <gtest/gtest.h>

#include <limits>

namespace core {
namespace {

// A dot in a folder name, a leading dot and a tail containing a space are not extensions, so those
// paths stay whole.
TEST(OutputBase, KeepsTheDotAndDropsOnlyTheExtension) {
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/clips/ep.jpg", "/clips/ep."},
        {"/clips/ep", "/clips/ep"},
        {"/clips/ep.final cut", "/clips/ep.final cut"},
        {"/clips/ep.", "/clips/ep."},
        {"/clips.old/ep", "/clips.old/ep"},
        {"/clips/.hidden", "/clips/.hidden"},
        {"a.b.c", "a.b."},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputBase(c.path), c.base) << c.path;
}

// Only the last five characters survive, so a sign may land inside them: -5 pads to 000-5, and the
// int64 limits end in 75807 and 75808.
TEST(FileNumber, RightmostFiveCharacters) {
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {0, "00000"},
        {7, "00007"},
        {99999, "99999"},
        {123456, "23456"},
        {-5, "000-5"},
        {-123456, "23456"},
        {std::numeric_limits<std::int64_t>::max(), "75807"},
        {std::numeric_limits<std::int64_t>::min(), "75808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNumber(c.n), c.text) << c.n;
}

// A slash and an embedded NUL are refused, while a backslash, dots and empty text are accepted.
TEST(CanStandInFileName, RefusesSlashAndNul) {
    EXPECT_TRUE(CanStandInFileName("End"));
    EXPECT_TRUE(CanStandInFileName(""));
    EXPECT_TRUE(CanStandInFileName("a\\b .."));
    EXPECT_FALSE(CanStandInFileName("../End"));
    EXPECT_FALSE(CanStandInFileName("/"));
    EXPECT_FALSE(CanStandInFileName(std::string_view("End\0x", 5)));
}

}  // namespace
}  // namespace core
