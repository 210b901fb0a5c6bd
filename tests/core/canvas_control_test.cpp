// The canvas control on its own, for what the widget cannot easily reach: settings values at
// the ends of the 64-bit range, a missing picture, and the position menu's items.
#include "core/view/canvas_control.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/fake_canvas_view.h"

namespace core {
namespace {

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

class CanvasControlTest : public testing::Test {
protected:
    CanvasControlTest() {
        picture.image = gfx::Image(41, 31, 3);
        view.canvas = gfx::Image(41, 31, 3);
    }

    CanvasEvent rightMove(std::int64_t x, std::int64_t y) {
        CanvasEvent e;
        e.kind = CanvasEventKind::PointerMoved;
        e.x = x, e.y = y, e.right = true;
        return e;
    }
    CanvasEvent wheel(std::int64_t notches, bool control = false) {
        CanvasEvent e;
        e.kind = CanvasEventKind::WheelTurned;
        e.notches = notches, e.control = control;
        return e;
    }

    Settings settings;
    BasePicture picture;
    testing_support::FakeCanvasView view;
    CanvasControl control{settings, picture, view};
};

// The press at (0,30) and the move to (40,0) give a drag of +40, −30. Max − 1 plus 40 and Min + 1
// minus 30 would both overflow, so each sum is expected to stop at the nearer end of the 64-bit
// range.
TEST_F(CanvasControlTest, RightDragSaturatesInsteadOfWrapping) {
    settings.xText = Max - 1;
    settings.yText = Min + 1;
    CanvasEvent press;
    press.kind = CanvasEventKind::RightPressed;
    press.x = 0, press.y = 30;
    control.HandleCanvasEvent(press);
    control.HandleCanvasEvent(rightMove(40, 0));  // +40, −30
    EXPECT_EQ(settings.xText, Max);
    EXPECT_EQ(settings.yText, Min);
}

// The difference overflows whether the move is clamped or not: 40 − Min or Max − Min for x, and 0
// − Max or Min − Max for y. Adding it to 0 and −10 must give the ends of the range.
TEST_F(CanvasControlTest, RightPressOriginFarOutsideStillMovesSafely) {
    // The press origin is kept unclamped; a later clamped position minus it must not overflow.
    settings.xText = 0;
    settings.yText = -10;
    CanvasEvent press;
    press.kind = CanvasEventKind::RightPressed;
    press.x = Min, press.y = Max;
    control.HandleCanvasEvent(press);
    control.HandleCanvasEvent(rightMove(Max, Min));
    EXPECT_EQ(settings.xText, Max);
    EXPECT_EQ(settings.yText, Min);
}

// The picture is 41 × 31, so pointer coordinates run from 0 to 40 and from 0 to 30. Min and Max
// land on the corner (0, 30).
TEST_F(CanvasControlTest, ExtremePointerPositionsClampToThePicture) {
    CanvasEvent e;
    e.kind = CanvasEventKind::LeftPressed;
    e.left = true;
    e.x = Min, e.y = Max;
    control.HandleCanvasEvent(e);
    EXPECT_EQ(settings.xText, 0);
    EXPECT_EQ(settings.yText, 30);
}

// The opened menu is expected one pixel up and left of the release point. At x = Min that step
// would wrap, so x must stay at Min, while y goes from 0 to −1.
TEST_F(CanvasControlTest, MenuAtTheScreenOriginEdgeDoesNotWrap) {
    CanvasEvent press;
    press.kind = CanvasEventKind::RightPressed;
    control.HandleCanvasEvent(press);
    CanvasEvent release;
    release.kind = CanvasEventKind::RightReleased;
    release.screenX = Min, release.screenY = 0;
    control.HandleCanvasEvent(release);
    ASSERT_EQ(view.menusOpened.size(), 1u);
    EXPECT_EQ(view.menusOpened[0], std::make_pair(Min, std::int64_t{-1}));
}

// One wheel turn, table-driven. When control is true, the case reads and writes Border; otherwise
// it uses FontSize.
struct WheelExtreme {
    const char* label;
    bool control;
    std::int64_t start;
    std::int64_t notches;
    std::int64_t expected;
};

class WheelExtremes : public CanvasControlTest, public testing::WithParamInterface<WheelExtreme> {};

// Writes the start value into whichever setting the case names, turns the wheel by the given
// notches, and reads the same setting back.
TEST_P(WheelExtremes, StayInRange) {
    const WheelExtreme& c = GetParam();
    (c.control ? settings.Border : settings.FontSize) = c.start;
    control.HandleCanvasEvent(wheel(c.notches, c.control));
    EXPECT_EQ(c.control ? settings.Border : settings.FontSize, c.expected);
}

// The font size is bounded only by the 64-bit range, so 1 − 5 gives −4. The border stays within 0
// to 10: Max + 1 and 5 + Max give 10, Min − 1 gives 0, and 50 − 1 is pulled down to 10 rather than
// 49.
INSTANTIATE_TEST_SUITE_P(
    Table, WheelExtremes,
    testing::Values(WheelExtreme{"font_size_at_max", false, Max, 1, Max},
                    WheelExtreme{"font_size_at_min", false, Min, -3, Min},
                    WheelExtreme{"font_size_below_zero_allowed", false, 1, -5, -4},
                    WheelExtreme{"border_from_file_at_max", true, Max, 1, 10},
                    WheelExtreme{"border_from_file_at_min", true, Min, -1, 0},
                    WheelExtreme{"border_from_file_above_range_turned_down", true, 50, -1, 10},
                    WheelExtreme{"border_huge_turn", true, 5, Max, 10}),
    [](const testing::TestParamInfo<WheelExtreme>& info) { return std::string(info.param.label); });

// The slider covers 8 to 200. Sizes outside that span, including the 64-bit ends, show at the
// nearer end, and sizes inside it show unchanged.
TEST(FontSizeSliderPosition, StandsAtTheNearerEnd) {
    EXPECT_EQ(FontSizeSliderPosition(80), 80);
    EXPECT_EQ(FontSizeSliderPosition(200), 200);
    EXPECT_EQ(FontSizeSliderPosition(201), 200);
    EXPECT_EQ(FontSizeSliderPosition(Max), 200);
    EXPECT_EQ(FontSizeSliderPosition(8), 8);
    EXPECT_EQ(FontSizeSliderPosition(7), 8);
    EXPECT_EQ(FontSizeSliderPosition(Min), 8);
}

// A position-menu index, with the anchor expected after choosing it.
struct MenuCase {
    const char* label;
    int item;
    std::int64_t x;
    std::int64_t y;
};

class PositionMenuItems : public CanvasControlTest, public testing::WithParamInterface<MenuCase> {};

// The anchor starts at (−77, 12345), outside the picture on both axes. Items 0–2 must set only x
// and items 3–5 only y, using 0, the centre or the last pixel. Indices outside 0–5 must leave both
// values unchanged.
TEST_P(PositionMenuItems, MoveOneCoordinateOnly) {
    const MenuCase& c = GetParam();
    settings.xText = -77;
    settings.yText = 12345;
    control.HandlePositionMenu(c.item);
    EXPECT_EQ(settings.xText, c.x);
    EXPECT_EQ(settings.yText, c.y);
    EXPECT_EQ(view.redraws, 0);  // the menu's caller redraws
}

// The picture is 41 × 31: odd sizes show that the centre rounds down.
INSTANTIATE_TEST_SUITE_P(Table, PositionMenuItems,
                         testing::Values(MenuCase{"left", 0, 0, 12345},
                                         MenuCase{"center", 1, 20, 12345},
                                         MenuCase{"right", 2, 40, 12345},
                                         MenuCase{"top", 3, -77, 0},
                                         MenuCase{"middle", 4, -77, 15},
                                         MenuCase{"bottom", 5, -77, 30},
                                         MenuCase{"below_range", -1, -77, 12345},
                                         MenuCase{"above_range", 9, -77, 12345}),
                         [](const testing::TestParamInfo<MenuCase>& info) {
                             return std::string(info.param.label);
                         });

// A colour pick from the position menu, together with the modifier keys that make a left click do
// the same pick.
struct MenuPickCase {
    const char* label;
    PositionMenuItem item;
    bool shift, control, alt;  // the click that picks the same
    std::int64_t menuX, menuY;  // where the menu opens, in canvas pixels
};

class MenuPicks : public CanvasControlTest, public testing::WithParamInterface<MenuPickCase> {
protected:
    // Gives each pixel a colour that depends on its position: red x × 6 (at most 240 at x = 40),
    // green y × 8 (at most 240 at y = 30), and blue 200. A pick from the wrong pixel therefore
    // yields different settings.
    void paintCanvas() {
        for (int y = 0; y < view.canvas.height(); ++y)
            for (int x = 0; x < view.canvas.width(); ++x) {
                std::uint8_t* p = view.canvas.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 6), p[1] = static_cast<std::uint8_t>(y * 8), p[2] = 200;
            }
    }
};

// A right press and release at the menu point opens the menu, and the chosen item is applied. A
// second control with default Settings then makes a modified left click at the same point. Both
// paths must end in equal settings and the same backdrop selection.
TEST_P(MenuPicks, DoWhatTheModifiedClickDoesWhereTheMenuOpened) {
    const MenuPickCase& c = GetParam();
    paintCanvas();
    CanvasEvent right;
    right.kind = CanvasEventKind::RightPressed;
    right.x = c.menuX, right.y = c.menuY;
    control.HandleCanvasEvent(right);
    right.kind = CanvasEventKind::RightReleased;
    control.HandleCanvasEvent(right);
    ASSERT_EQ(view.menusOpened.size(), 1u);
    control.HandlePositionMenu(static_cast<int>(c.item));
    const Settings byMenu = settings;
    const std::optional<BackdropMode> optionByMenu = view.optionSelected;
    EXPECT_EQ(view.redraws, 0);  // the menu's caller redraws

    Settings byClick;
    testing_support::FakeCanvasView clickView;
    // The second view gets the painted canvas too, so both picks read the same pixels.
    clickView.canvas = view.canvas;
    CanvasControl clicked(byClick, picture, clickView);
    CanvasEvent click;
    click.kind = CanvasEventKind::LeftPressed;
    click.left = true, click.shift = c.shift, click.control = c.control, click.alt = c.alt;
    click.x = c.menuX, click.y = c.menuY;
    clicked.HandleCanvasEvent(click);

    // Guards against a pass where neither path picked anything, since two untouched default
    // Settings would compare equal.
    EXPECT_NE(byMenu, Settings{});
    EXPECT_EQ(byMenu, byClick);
    EXPECT_EQ(optionByMenu, clickView.optionSelected);
}

// The last case opens the menu at (Max, Min). Its pick must match a click there, which clamps to
// the picture's corner.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuPicks,
    testing::Values(MenuPickCase{"text_colour", PositionMenuItem::PickTextColour, true, false, false, 7, 3},
                    MenuPickCase{"box", PositionMenuItem::PickBoxColour, false, true, false, 40, 30},
                    MenuPickCase{"outline", PositionMenuItem::PickOutlineColour, false, false, true, 0, 12},
                    MenuPickCase{"opened_beyond_the_edge", PositionMenuItem::PickBoxColour, false, true, false,
                                 Max, Min}),
    [](const testing::TestParamInfo<MenuPickCase>& info) { return std::string(info.param.label); });

// Steps of −10 and +10 from (5, Max − 3). x goes to −5 and is not clamped to the picture. y would
// pass Max, so it stops there. The move triggers one redraw.
TEST_F(CanvasControlTest, ArrowKeysMoveTheAnchorByTheirStepWithoutWrapping) {
    settings.xText = 5;
    settings.yText = Max - 3;
    CanvasEvent key;
    key.kind = CanvasEventKind::ArrowKey;
    key.stepX = -10, key.stepY = 10;
    control.HandleCanvasEvent(key);
    EXPECT_EQ(settings.xText, -5);  // the anchor may stand outside the picture, as after a right drag
    EXPECT_EQ(settings.yText, Max);
    EXPECT_EQ(view.redraws, 1);
}

// With an empty image, a left press, a wheel turn and a menu item must all leave the settings
// alone and trigger no redraw.
TEST_F(CanvasControlTest, WithoutAPictureNothingChanges) {
    picture.image = gfx::Image();
    const Settings before = settings;
    CanvasEvent e;
    e.kind = CanvasEventKind::LeftPressed;
    e.left = true;
    control.HandleCanvasEvent(e);
    control.HandleCanvasEvent(wheel(1));
    control.HandlePositionMenu(2);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(view.redraws, 0);
}

TEST_F(CanvasControlTest, PickOutsideAStaleCanvasImageChangesNothing) {
    // The shown canvas should match the picture; if it lags behind, the pick is skipped
    // rather than read out of bounds.
    view.canvas = gfx::Image(4, 4, 3);
    const Settings before = settings;
    CanvasEvent e;
    e.kind = CanvasEventKind::LeftPressed;
    e.left = true, e.shift = true;
    // A shift click picks the text colour. (20, 20) lies inside the 41 × 31 picture but outside
    // the 4 × 4 canvas.
    e.x = 20, e.y = 20;
    control.HandleCanvasEvent(e);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(view.redraws, 0);
}

}  // namespace
}  // namespace core
