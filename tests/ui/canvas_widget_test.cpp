// The main canvas driven the way the user drives it: Qt mouse and wheel events sent to the
// canvas widget, translated into the canvas control, which changes the settings and tells a
// fake window what to show.
#include "ui/canvas_widget.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>

#include "core/render/frame_renderer.h"
#include "core/render/list_view_overlay.h"
#include "core/view/canvas_control.h"
#include "gfx/scale.h"
#include "support/fake_canvas_view.h"
#include "ui/position_menu.h"

namespace ui {
namespace {

using core::BackdropMode;
using testing_support::FakeCanvasView;

// The canvas size in pixels, which at the fixture's scale of 1 is also the widget's size in units.
constexpr int W = 40;
constexpr int H = 30;
// Where the widget pretends to sit on the screen.
const QPointF ScreenOffset(1000, 500);

// Packs a colour as r + 256 g + 65536 b, e.g. (10, 20, 30) gives 10 + 5120 + 1966080 = 1971210.
std::int64_t Packed(int r, int g, int b) { return r + g * 256 + b * 65536; }

class CanvasWidgetTest : public testing::Test {
protected:
    // The window's canvas starts white and the widget shows it; paint() changes the same pixels
    // that view.shownCanvas() returns, which the picks read.
    CanvasWidgetTest() {
        picture.image = gfx::Image(W, H, 3);
        view.canvas = gfx::Image(W, H, 3);
        testing_support::Fill(view.canvas, 255, 255, 255);
        widget.setControl(&control);
        widget.setImage(&view.canvas);
        widget.setCanvasSize(W, H);
    }

    // What the window does with a menu choice, less the history.
    std::function<void(int)> chooseInMenu() {
        // Handles the choice and then redraws, so redraws counts every menu choice taken.
        return [this](int item) {
            control.HandlePositionMenu(item);
            view.redraw();
        };
    }

    void paint(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = view.canvas.pixel(x, y);
        p[0] = r, p[1] = g, p[2] = b;
    }

    void mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The global position is the local one plus ScreenOffset; the menu position checks rely on
        // it.
        QMouseEvent event(type, pos, pos + ScreenOffset, button, held, mods);
        QCoreApplication::sendEvent(&widget, &event);
    }
    void press(QPointF pos, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, pos, button, button, mods);
    }
    // A move carries no button of its own; the buttons still held travel in held.
    void move(QPointF pos, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseMove, pos, Qt::NoButton, held, mods);
    }
    void release(QPointF pos, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    void wheel(QPoint angleDelta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPointF pos(10, 10);
        // Only the angle delta is set: the pixel delta is empty and the scroll is not inverted.
        QWheelEvent event(pos, pos + ScreenOffset, QPoint(), angleDelta, Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // The control is built from settings, picture and view, so it must be declared after them; the
    // widget, declared last, is destroyed first, before the control it points at.
    core::Settings settings;
    core::BasePicture picture;
    FakeCanvasView view;
    core::CanvasControl control{settings, picture, view};
    CanvasWidget widget;
};

// Fractions are dropped: 5.5 gives 5 and 7.25 gives 7; the press redraws once.
TEST_F(CanvasWidgetTest, LeftPressPlacesTheAnchorPoint) {
    press({5.5, 7.25}, Qt::LeftButton);
    EXPECT_EQ(settings.xText, 5);
    EXPECT_EQ(settings.yText, 7);
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(CanvasWidgetTest, LeftDragLeavingTheCanvasStaysOnItsEdge) {
    press({5, 7}, Qt::LeftButton);
    // Past the right and above the top, the anchor stops at (W − 1, 0) = (39, 0); then -0.5 gives
    // 0, not -1, and H gives H − 1; one redraw for the press and one for each move.
    move({W + 25, -12}, Qt::LeftButton);
    EXPECT_EQ(settings.xText, W - 1);
    EXPECT_EQ(settings.yText, 0);
    move({-0.5, H}, Qt::LeftButton);  // just left of the canvas and just below it
    EXPECT_EQ(settings.xText, 0);
    EXPECT_EQ(settings.yText, H - 1);
    EXPECT_EQ(view.redraws, 3);
}

struct PickCase {
    const char* label;
    Qt::KeyboardModifiers mods;
    std::uint8_t r, g, b;
    std::int64_t cText;  // expected
    std::int64_t bText;  // expected
    std::optional<BackdropMode> option;
};

// Parameterised on top of the fixture, so each row gets a fresh white canvas and default settings.
class CanvasPicks : public CanvasWidgetTest, public testing::WithParamInterface<PickCase> {};

TEST_P(CanvasPicks, TakeTheColourUnderThePointer) {
    const PickCase& c = GetParam();
    paint(3, 4, c.r, c.g, c.b);
    const core::Settings before = settings;
    press({3, 4}, Qt::LeftButton, c.mods);
    EXPECT_EQ(settings.cText, c.cText);
    EXPECT_EQ(settings.bText, c.bText);
    EXPECT_EQ(view.optionSelected, c.option);
    EXPECT_EQ(settings.xText, before.xText) << "a pick does not move the anchor point";
    EXPECT_EQ(view.redraws, 1);
}

// Some is 1971210; DefaultText is the cText the rows expect to remain when a pick goes to the
// backdrop instead.
const std::int64_t Some = Packed(10, 20, 30);
constexpr std::int64_t DefaultText = 8355711;

// Shift picks the text colour, Control the box and Alt the outline, in that order of precedence
// when several are held. An outline is stored as the colour's complement: ~1971210 = -1971211, and
// for white ~16777215 = -16777216. Only box and outline picks select a backdrop option in the
// view.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasPicks,
    testing::Values(
        PickCase{"shift_text", Qt::ShiftModifier, 10, 20, 30, Some, core::NoBackdrop, {}},
        PickCase{"shift_wins_over_control", Qt::ShiftModifier | Qt::ControlModifier, 10, 20, 30,
                 Some, core::NoBackdrop, {}},
        PickCase{"shift_wins_over_alt", Qt::ShiftModifier | Qt::AltModifier, 10, 20, 30, Some,
                 core::NoBackdrop, {}},
        PickCase{"control_box", Qt::ControlModifier, 10, 20, 30, DefaultText, Some,
                 BackdropMode::Box},
        PickCase{"control_wins_over_alt", Qt::ControlModifier | Qt::AltModifier, 10, 20, 30,
                 DefaultText, Some, BackdropMode::Box},
        PickCase{"alt_outline", Qt::AltModifier, 10, 20, 30, DefaultText, ~Some,
                 BackdropMode::Outline},
        PickCase{"alt_on_white", Qt::AltModifier, 255, 255, 255, DefaultText, -16777216,
                 BackdropMode::Outline},
        // A box of colour 0x0FFFFFF would be ambiguous with "none"; picks never reach it,
        // since a pixel is at most 0xFFFFFF.
        PickCase{"control_on_white_is_a_white_box", Qt::ControlModifier, 255, 255, 255,
                 DefaultText, 16777215, BackdropMode::Box}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.label); });

// The press picks the white pixel at (5, 5); the move clamps to (W − 1, 0), where (1, 2, 3) was
// painted, and picks again there.
TEST_F(CanvasWidgetTest, PickReadsTheClampedPixelWhileDraggingOutside) {
    paint(W - 1, 0, 1, 2, 3);
    press({5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    move({W + 100, -100}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(settings.cText, Packed(1, 2, 3));
}

TEST(CanvasPickWithRenderer, SeesTheEnlargedBadgeAsShown) {
    // With Hud set the renderer lays the duration badge, enlarged, over the bottom-right of
    // the canvas. The pick reads the canvas as the user sees it: the badge's colour, not the
    // white picture beneath it.
    core::Settings settings;
    settings.Hud = 1;
    core::BasePicture picture;
    picture.image = gfx::Image(2 * core::PreviewWidth, 2 * core::PreviewHeight, 3);
    testing_support::Fill(picture.image, 255, 255, 255);
    picture.identity = 1;
    core::FrameRenderer renderer(settings, picture);
    gfx::Image badge(20, 10, 3);
    testing_support::Fill(badge, 12, 34, 56);
    renderer.setOverlayPictures(gfx::Image(), badge);
    renderer.fitMainCanvas();

    // shownCanvas returns the renderer's canvas, so picks read what RenderFrame drew, badge
    // included; this widget is never given an image to paint.
    struct RendererView : FakeCanvasView {
        explicit RendererView(const core::FrameRenderer& r) : renderer(r) {}
        const gfx::Image& shownCanvas() const override { return renderer.mainCanvas(); }
        const core::FrameRenderer& renderer;
    } view(renderer);
    core::CanvasControl control(settings, picture, view);
    CanvasWidget widget;
    widget.setControl(&control);
    renderer.RenderFrame(std::nullopt, false, false);

    // The badge stands at ((194 − 20) × 2, (108 − 10) × 2), 40 × 20 pixels.
    const QPointF onBadge(348 + 39, 196 + 19);
    // (387, 215) is the last column and row inside the badge, whose 40 × 20 pixels run from 348 to
    // 387 and from 196 to 215.
    QMouseEvent press(QEvent::MouseButtonPress, onBadge, onBadge, Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(&widget, &press);
    EXPECT_EQ(settings.cText, Packed(12, 34, 56));

    // One column left of the badge the white picture shows, and Control takes it as the box
    // colour.
    const QPointF beside(348 - 1, 196 + 19);
    QMouseEvent besidePress(QEvent::MouseButtonPress, beside, beside, Qt::LeftButton,
                         Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&widget, &besidePress);
    EXPECT_EQ(settings.bText, Packed(255, 255, 255));
}

TEST(CanvasWidgetScaled, PicksTheFullSizePixelUnderThePointer) {
    // A 400 × 200 frame drawn into 200 × 100 device pixels at display scale 2: the widget is
    // 100 × 50 units. Every pixel's colour tells where it lies, so the pick shows which
    // full-size pixel was read; the reduced view would give a blend.
    core::Settings settings;
    core::BasePicture picture;
    picture.image = gfx::Image(400, 200, 3);
    FakeCanvasView view;
    view.canvas = gfx::Image(400, 200, 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            std::uint8_t* p = view.canvas.pixel(x, y);
            // The colour names the pixel: red is the low byte of x, green is y and blue the high
            // byte of x, e.g. x = 398 gives red 142 and blue 1.
            p[0] = static_cast<std::uint8_t>(x & 255), p[1] = static_cast<std::uint8_t>(y), p[2] = static_cast<std::uint8_t>(x >> 8);
        }
    core::CanvasControl control(settings, picture, view);
    CanvasWidget widget;
    widget.setControl(&control);
    widget.setImage(&view.canvas);
    widget.setView({400, 200, 200, 100, 2.0}, 100, 50);
    EXPECT_EQ(widget.size(), QSize(100, 50));

    struct Pick {
        QPointF at;
        int x, y;  // the picture pixel read
    };
    // Device pixel (99, 48) is view pixel round(99 × 399 / 199) = 198, round(48 × 199 / 99) = 96.
    for (const Pick pick : {Pick{{0, 0}, 0, 0}, Pick{{99.9, 49.9}, 399, 199}, Pick{{49.75, 24.25}, 198, 96}}) {
        // Units times the scale of 2 give device pixels with the fraction dropped: (99.9, 49.9)
        // becomes (199, 99), which lands on the last picture pixel (399, 199).
        QMouseEvent press(QEvent::MouseButtonPress, pick.at, pick.at, Qt::LeftButton, Qt::LeftButton,
                          Qt::ShiftModifier);
        QCoreApplication::sendEvent(&widget, &press);
        EXPECT_EQ(settings.cText, Packed(pick.x & 255, pick.y, pick.x >> 8)) << pick.at.x() << ", " << pick.at.y();
    }
}

TEST(CanvasWidgetScaled, PaintsTheAreaAverageOfTheImage) {
    gfx::Image image(90, 60, 3);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x) image.pixel(x, y)[0] = static_cast<std::uint8_t>((x * 7 + y * 13) & 255);
    CanvasWidget widget;
    widget.setImage(&image);
    widget.setView({90, 60, 40, 27, 1.0}, 40, 27);
    gfx::Image expected(40, 27, 3);
    // The expectation is drawn by gfx::DrawPictureScaled into a 40 × 27 image; only the red
    // channel is compared.
    gfx::DrawPictureScaled(expected, image, 0, 0, 40, 27);
    const QImage shown = widget.grab().toImage();
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(shown.pixelColor(x, y).red(), expected.pixel(x, y)[0]) << x << ", " << y;

    // A change to the image shows after imageChanged(), as a whole new reduction would.
    for (int x = 10; x < 30; ++x) image.pixel(x, 33)[0] = 255;
    // Without imageChanged() the widget would not reduce the image again. Row 14 of 27 covers
    // source rows from about 31.1 to 33.3, so it takes in the changed row 33.
    widget.imageChanged();
    gfx::DrawPictureScaled(expected, image, 0, 0, 40, 27);
    const QImage changed = widget.grab().toImage();
    for (int x = 0; x < 40; ++x) ASSERT_EQ(changed.pixelColor(x, 14).red(), expected.pixel(x, 14)[0]) << x;
}

// The pointer is at (12, 9) + (1000, 500) = (1012, 509) on the screen; the menu opens at (1011,
// 508), one pixel left and one up, and neither the settings nor the view change.
TEST_F(CanvasWidgetTest, RightClickOpensTheMenuJustAboveLeftOfThePointer) {
    const core::Settings before = settings;
    press({12, 9}, Qt::RightButton);
    release({12, 9}, Qt::RightButton);
    ASSERT_EQ(view.menusOpened.size(), 1u);
    EXPECT_EQ(view.menusOpened[0], std::make_pair(std::int64_t{1011}, std::int64_t{508}));
    EXPECT_EQ(settings, before);
    EXPECT_EQ(view.redraws, 0);
}

// The drag moves the anchor by the pointer's change, (+5, −2): 100 becomes 105 and 3 becomes 1,
// with one redraw and no menu on release.
TEST_F(CanvasWidgetTest, RightDragMovesByTheDeltaAndOpensNoMenu) {
    settings.xText = 100;  // may stand outside the picture: it moves from wherever it is
    settings.yText = 3;
    press({10, 10}, Qt::RightButton);
    move({15, 8}, Qt::RightButton);
    release({15, 8}, Qt::RightButton);
    EXPECT_EQ(settings.xText, 105);
    EXPECT_EQ(settings.yText, 1);
    EXPECT_TRUE(view.menusOpened.empty());
    EXPECT_EQ(view.redraws, 1);

    // A following press clears the drag: a plain right click opens the menu again.
    press({15, 8}, Qt::RightButton);
    release({15, 8}, Qt::RightButton);
    EXPECT_EQ(view.menusOpened.size(), 1u);
}

// The press is at x = 35 and the pointer clamps at 39, a move of 4; the second move clamps to 39
// again, so it adds nothing.
TEST_F(CanvasWidgetTest, RightDragMovesByTheClampedPointer) {
    settings.xText = 20;
    settings.yText = 20;
    press({W - 5, 10}, Qt::RightButton);
    move({W + 50, 10}, Qt::RightButton);  // the clamped pointer moved by 4 only
    EXPECT_EQ(settings.xText, 24);
    move({W + 90, 10}, Qt::RightButton);  // no further movement inside the picture
    EXPECT_EQ(settings.xText, 24);
}

// With both buttons held the move acts as a left drag, placing the anchor at (3, 4); no right drag
// took place, so releasing the right button still opens the menu.
TEST_F(CanvasWidgetTest, LeftWinsWhenBothButtonsAreHeld) {
    press({10, 10}, Qt::RightButton);
    move({3, 4}, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(settings.xText, 3);
    EXPECT_EQ(settings.yText, 4);
    release({3, 4}, Qt::RightButton);
    EXPECT_EQ(view.menusOpened.size(), 1u) << "the left button's action is no right drag";
}

// Moves without the left or right button, a middle press and a release of a button never pressed
// all leave the settings and the view alone.
TEST_F(CanvasWidgetTest, PointerMovesWithoutAButtonChangeNothing) {
    const core::Settings before = settings;
    move({5, 5}, Qt::NoButton);
    move({5, 5}, Qt::MiddleButton);
    move({6, 6}, Qt::NoButton, Qt::ShiftModifier);
    press({6, 6}, Qt::MiddleButton);
    release({6, 6}, Qt::LeftButton);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(view.redraws, 0);
}

struct WheelCase {
    const char* label;
    Qt::KeyboardModifiers mods;
    QPoint delta;
    std::int64_t border, fontSize;              // before
    std::int64_t expectBorder, expectFontSize;  // after
    std::optional<std::int64_t> borderShown, fontSizeShown;
};

class CanvasWheel : public CanvasWidgetTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(CanvasWheel, StepsBorderOrFontSize) {
    const WheelCase& c = GetParam();
    settings.Border = c.border;
    settings.FontSize = c.fontSize;
    wheel(c.delta, c.mods);
    EXPECT_EQ(settings.Border, c.expectBorder);
    EXPECT_EQ(settings.FontSize, c.expectFontSize);
    EXPECT_EQ(view.borderShown, c.borderShown);
    EXPECT_EQ(view.fontSizeShown, c.fontSizeShown);
    EXPECT_EQ(view.redraws, 1);
}

// Each notch is 120. Control steps the border within 0 to 10: three notches take 9 to 10 only, one
// back at 0 stays 0, and both still redraw. Alt reads the horizontal delta as the border's step,
// so −240 takes 2 to 0. Shift or no modifier steps the font size, which here goes past 200 and
// below 8 freely.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasWheel,
    testing::Values(
        WheelCase{"control_clamps_up", Qt::ControlModifier, {0, 360}, 9, 80, 10, 80, 10, {}},
        WheelCase{"control_clamps_down", Qt::ControlModifier, {0, -120}, 0, 80, 0, 80, 0, {}},
        // Alt turns the vertical wheel into a horizontal one.
        WheelCase{"alt_horizontal", Qt::AltModifier, {120, 0}, 2, 80, 3, 80, 3, {}},
        WheelCase{"alt_horizontal_back", Qt::AltModifier, {-240, 0}, 2, 80, 0, 80, 0, {}},
        WheelCase{"shift_is_font_size", Qt::ShiftModifier, {0, 120}, 2, 80, 2, 81, {}, 81},
        WheelCase{"past_the_slider_end", Qt::NoModifier, {0, 120}, 2, 200, 2, 201, {}, 201},
        WheelCase{"below_the_slider_start", Qt::NoModifier, {0, -120}, 2, 8, 2, 7, {}, 7}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.label); });

TEST_F(CanvasWidgetTest, PartialWheelTurnsGatherIntoNotches) {
    settings.FontSize = 80;
    wheel({0, 60});
    EXPECT_EQ(settings.FontSize, 80);
    EXPECT_EQ(view.redraws, 0) << "half a notch is not yet a turn";
    wheel({0, 60});
    EXPECT_EQ(settings.FontSize, 81);
    wheel({0, 200});  // one notch, 80 kept
    EXPECT_EQ(settings.FontSize, 82);
    // The 80 kept plus 40 make one notch, leaving nothing gathered; the backward turns then add up
    // to −120, one notch down to 82.
    wheel({0, 40});
    EXPECT_EQ(settings.FontSize, 83);
    wheel({0, -100});  // a backward part turn undoes what gathered
    wheel({0, -20});
    EXPECT_EQ(settings.FontSize, 82);
}

TEST_F(CanvasWidgetTest, WithoutAControlEventsAreIgnored) {
    // The fixture's widget reaches the control, which changes the settings and redraws the view.
    press({5, 7}, Qt::LeftButton);
    ASSERT_EQ(settings.xText, 5);
    ASSERT_EQ(view.redraws, 1);

    // Without a control (as the preview canvas is) nothing reaches them, and the widget still
    // takes every event itself rather than passing it to the window behind it.
    widget.setControl(nullptr);
    const core::Settings before = settings;
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The event is marked ignored before it is sent, so isAccepted() shows that the widget itself
    // accepted it.
    left.ignore();
    QCoreApplication::sendEvent(&widget, &left);
    EXPECT_TRUE(left.isAccepted());
    move({2, 2}, Qt::LeftButton);
    press({3, 3}, Qt::RightButton);
    release({3, 3}, Qt::RightButton);
    wheel({0, 360});
    wheel({0, 240}, Qt::ControlModifier);
    EXPECT_EQ(settings, before);
    // The single redraw is still the one from the press made while the control was set.
    EXPECT_EQ(view.redraws, 1);
    EXPECT_TRUE(view.menusOpened.empty());
    EXPECT_EQ(view.fontSizeShown, std::nullopt);
    EXPECT_EQ(view.borderShown, std::nullopt);
}

// Rows of 15 bytes are not 4-byte aligned; the 7 × 4 widget is larger than the 5 × 3 image, so
// column 5 and row 3 lie outside it.
TEST(CanvasWidgetPaint, ShowsTheImagePixelForPixelAndWhiteElsewhere) {
    // 5 pixels of 3 bytes: rows are not 4-byte aligned, which a wrong stride would shear.
    gfx::Image image(5, 3, 3);
    testing_support::Fill(image, 0, 0, 0);
    image.pixel(4, 0)[0] = 200;
    image.pixel(0, 2)[1] = 150;
    image.pixel(2, 1)[2] = 100;
    CanvasWidget widget;
    widget.setCanvasSize(7, 4);
    EXPECT_EQ(widget.size(), QSize(7, 4));
    const QImage blank = widget.grab().toImage();
    EXPECT_EQ(blank.pixelColor(3, 2), QColor(Qt::white)) << "white until drawn";

    widget.setImage(&image);
    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixelColor(4, 0), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(0, 2), QColor(0, 150, 0));
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(0, 0, 100));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(5, 0), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(0, 3), QColor(Qt::white));

    // The widget shows the image's current pixels, not a copy made earlier.
    image.pixel(1, 1)[0] = 77;
    // imageChanged() makes the widget read the image's pixels again before the next paint.
    widget.imageChanged();
    EXPECT_EQ(widget.grab().toImage().pixelColor(1, 1), QColor(77, 0, 0));
}

TEST_F(CanvasWidgetTest, PositionMenuListsItsItemsAndMovesTheAnchor) {
    PositionMenu menu(chooseInMenu());
    QStringList texts;
    for (QAction* action : menu.actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts, QStringList({"left", "center", "right", "-", "top", "middle", "bottom", "-",
                                  "Pick Text Colour Here", "Pick Box Colour Here", "Pick Outline Colour Here"}));

    settings.xText = 3;
    settings.yText = 4;
    // Items are counted without separators: 0 to 2 are left, center and right, 3 to 5 top, middle
    // and bottom, 6 to 8 the picks, so item(9) is past the end. Center sets x to W / 2 = 20 and
    // keeps y; bottom sets y to H − 1 = 29.
    menu.item(1)->trigger();  // "center"
    EXPECT_EQ(settings.xText, W / 2);
    EXPECT_EQ(settings.yText, 4);
    EXPECT_EQ(view.redraws, 1);
    menu.item(5)->trigger();  // "bottom"
    EXPECT_EQ(settings.xText, W / 2);
    EXPECT_EQ(settings.yText, H - 1);
    EXPECT_EQ(menu.item(9), nullptr);
}

TEST_F(CanvasWidgetTest, PositionMenuDismissedDoesNothing) {
    PositionMenu menu(chooseInMenu());
    const core::Settings before = settings;
    menu.openAt(100, 100);
    menu.close();
    // Events queued by opening and closing the menu are run before the checks, so any action they
    // set off would already show.
    QCoreApplication::processEvents();
    EXPECT_EQ(settings, before);
    EXPECT_EQ(view.redraws, 0);
}

}  // namespace
}  // namespace ui
