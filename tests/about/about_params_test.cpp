/*
 * Checks SetAboutParam, which sets one field of an AboutParams by key: text fields take the text
 * argument, reference fields take the pointer argument, and keys outside the known set return
 * false and change nothing. Keys match without regard to case but otherwise exactly.
 */
#include "about/about_params.h"

#include <gtest/gtest.h>

namespace about {
namespace {

TEST(SetAboutParam, MatchesKeysWithoutRegardToCase) {
    const struct {
        const char* key;
        // A pointer to member lets one loop check each text field by its key.
        std::string AboutParams::*field;
    } cases[] = {
        {"title", &AboutParams::title},
        {"TITLE", &AboutParams::title},
        {"Title", &AboutParams::title},
        {"Website_Name", &AboutParams::website_name},
        {"COPYRIGHT", &AboutParams::copyright},
        {"credits_FILE", &AboutParams::credits_file},
        {"License_File", &AboutParams::license_file},
    };
    for (const auto& c : cases) {
        AboutParams params;
        // The pointer argument here is &params, not null, yet credits_mem stays null, so a text
        // key never stores the pointer.
        EXPECT_TRUE(SetAboutParam(params, c.key, "value", &params)) << c.key;
        EXPECT_EQ(params.*c.field, "value") << c.key;
        EXPECT_EQ(params.credits_mem, nullptr) << "the value of a text field is ignored";
    }
}

TEST(SetAboutParam, ReferencesTakeTheValueAndIgnoreTheText) {
    const char credits[] = "Icon:";
    const gfx::Image logo(2, 2, 4);
    AboutParams params;
    EXPECT_TRUE(SetAboutParam(params, "CREDITS_MEM", "ignored", credits));
    EXPECT_TRUE(SetAboutParam(params, "license_mem", "ignored", credits));
    EXPECT_TRUE(SetAboutParam(params, "Logo", "ignored", &logo));
    EXPECT_EQ(params.credits_mem, credits);
    EXPECT_EQ(params.license_mem, credits);
    EXPECT_EQ(params.logo, &logo);
    // The reference keys left the text fields alone, so title keeps its default.
    EXPECT_EQ(params.title, "About ...");

    EXPECT_TRUE(SetAboutParam(params, "logo", "", nullptr));
    EXPECT_EQ(params.logo, nullptr) << "a later call replaces";
}

TEST(SetAboutParam, UnknownKeysChangeNothing) {
    AboutParams params;
    // Near misses, a trailing blank and the empty key all fail, so matching is exact apart from
    // case.
    for (const char* key : {"", "titles", "tit", "web site", "credits", "logo ", "authors"}) {
        EXPECT_FALSE(SetAboutParam(params, key, "x", "y")) << key;
    }
    AboutParams untouched;
    EXPECT_EQ(params.title, untouched.title);
    EXPECT_EQ(params.program, "");
    EXPECT_EQ(params.credits_mem, nullptr);
    EXPECT_EQ(params.logo, nullptr);
}

}  // namespace
}  // namespace about
