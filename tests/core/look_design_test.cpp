#include "core/look/look_design.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace core {
namespace {

constexpr PictureSize Hd{1280, 720};
constexpr PictureSize FullHd{1920, 1080};
constexpr PictureSize Uhd{3840, 2160};

Settings LookOn(PictureSize size) {
    Settings look;
    look.xText = 1650;
    look.yText = 901;
    look.FontSize = 80;
    look.Border = 3;
    SetDesignSize(look, size);
    return look;
}

// A look carried through several sizes lands where it would have landed in one step.
TEST(DesignScaling, GoingThroughSeveralSizesDoesNotDrift) {
    const std::vector<std::vector<PictureSize>> routes = {
        {Hd, Uhd}, {Hd, {640, 360}, {1000, 563}, Uhd}, {{640, 360}, {7, 5}, Hd, Uhd}, {Uhd, Hd, Uhd}};
    DesignScaling direct;
    const Settings once = direct.ScaledTo(LookOn(FullHd), Uhd);
    EXPECT_EQ(once.FontSize, 160);
    EXPECT_EQ(DesignSizeOf(once), Uhd);
    for (const std::vector<PictureSize>& route : routes) {
        DesignScaling scaling;
        Settings look = LookOn(FullHd);
        for (const PictureSize size : route) look = scaling.ScaledTo(look, size);
        EXPECT_EQ(look, once) << route.size() << " steps";
    }
    // Back to the size it was made on, the look is as it was made.
    DesignScaling back;
    EXPECT_EQ(back.ScaledTo(back.ScaledTo(LookOn(FullHd), Hd), FullHd), LookOn(FullHd));
}

// A change of the label's place or size in between makes the changed look the new start;
// a change of anything else keeps the start.
TEST(DesignScaling, StartsAgainFromALookChangedInBetween) {
    DesignScaling scaling;
    Settings look = scaling.ScaledTo(LookOn(FullHd), Hd);  // font 53
    look.FontSize = 60;
    look.cText = 255;
    look = scaling.ScaledTo(look, Uhd);
    EXPECT_EQ(look.FontSize, 180);
    EXPECT_EQ(look.cText, 255);

    DesignScaling colourOnly;
    look = colourOnly.ScaledTo(LookOn(FullHd), Hd);
    look.cText = 255;
    look.PreText = "EP ";
    look = colourOnly.ScaledTo(look, Uhd);
    EXPECT_EQ(look.FontSize, 160);
    EXPECT_EQ(look.cText, 255) << "only the scaled fields come from the start";
    EXPECT_EQ(look.PreText, "EP ");
}

TEST(DesignScaling, ALookWithoutAUsableSizeIsNotScaled) {
    constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
    for (const PictureSize recorded : {PictureSize{0, 0}, PictureSize{-1920, 1080}, PictureSize{1920, Big},
                                       PictureSize{MaxDesignSide + 1, 5}}) {
        DesignScaling scaling;
        const Settings look = LookOn(recorded);
        EXPECT_FALSE(DesignSizeOf(look).has_value()) << recorded.width << " × " << recorded.height;
        EXPECT_EQ(scaling.ScaledTo(look, Hd), look);
        EXPECT_EQ(ScaleOffer(look, Hd), "");
    }
}

TEST(LookDesign, TheOfferComesFromTheLooksOwnSize) {
    EXPECT_EQ(ScaleOffer(LookOn(FullHd), Hd), "Scale the label to 1280 × 720");
    EXPECT_EQ(ScaleOffer(LookOn(FullHd), FullHd), "") << "a look that fits is offered nothing";
    EXPECT_EQ(ScaleOffer(LookOn(FullHd), {1920, 1081}), "Scale the label to 1920 × 1081");
    EXPECT_EQ(ScaleOffer(LookOn(FullHd), {0, 0}), "") << "no picture";
}

TEST(LookDesign, TheSizeFollowsTheLooksPlaceAndSize) {
    // A look that has met no picture takes the first one's size, and keeps its own after.
    Settings look;
    AdoptDesignSize(look, {0, 0});
    EXPECT_FALSE(DesignSizeOf(look));
    AdoptDesignSize(look, FullHd);
    EXPECT_EQ(DesignSizeOf(look), FullHd);
    AdoptDesignSize(look, Hd);
    EXPECT_EQ(DesignSizeOf(look), FullHd);

    // A change made by hand on a picture of another size: the place or the size makes the
    // look that picture's, a colour or a text does not.
    struct Case {
        const char* name;
        void (*change)(Settings&);
        PictureSize expected;
    };
    const Case cases[] = {
        {"moved", [](Settings& s) { ++s.xText; }, Hd},
        {"moved down", [](Settings& s) { ++s.yText; }, Hd},
        {"font size", [](Settings& s) { s.FontSize = 20; }, Hd},
        {"border", [](Settings& s) { s.Border = 0; }, Hd},
        {"colour", [](Settings& s) { s.cText = 0; }, FullHd},
        {"prefix", [](Settings& s) { s.PreText = "EP "; }, FullHd},
        {"anchor", [](Settings& s) { s.Anchor = 0; }, FullHd},
    };
    for (const Case& c : cases) {
        const Settings before = LookOn(FullHd);
        Settings after = before;
        c.change(after);
        NoteHandChange(before, after, Hd);
        EXPECT_EQ(DesignSizeOf(after), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace core
