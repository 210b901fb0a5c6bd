/*
 * Tests PathExtension, the text after the last dot of a path's last component.
 */
#include "core/series/path_extension.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// A backslash also separates components. A name that starts with a dot, ends in a dot, or has a
// space after its dot has no extension.
TEST(PathExtension, Table) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"clip.jpg", "jpg"},
        {"/clips/ep.jpg", "jpg"},
        {"clip.", ""},
        {"/clips/.hidden", ""},
        {"/clips.old/ep", ""},
        {"ep.final cut", ""},
        {"my.old settings", ""},
        {"night", ""},
        {".ini", ""},
        {"C:\\clips\\.x", ""},
        {"a.b.c", "c"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace core
