// The window's fit to its screen: the layout's window wherever it fits, else a window within
// the screen's available area whose canvas shows the whole picture scaled.
#include "core/view/window_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace core {
namespace {

// One table row: the screen's available area, the frame's margins (left, top, right, bottom, in
// the order the outer sizes below add them), the picture, the display scale and the requested
// corner, followed by the expected fit.
struct FitCase {
    const char* label;
    ScreenRect available;
    FrameMargins frame;
    std::int64_t pictureWidth, pictureHeight;
    double ratio;
    ScreenPoint corner;  // where the layout puts the window, at its own size
    // Expected:
    ScreenPoint fitCorner;
    InnerSize inner, canvas;
    ViewMapping view;
    std::int64_t percent;  // 0: not scaled, no caption
};

class WindowFitTable : public testing::TestWithParam<FitCase> {};

// The request's inner size is the layout's own, so each row checks what FitWindow keeps or changes
// of it.
TEST_P(WindowFitTable, PlacesSizesAndScales) {
    const FitCase& c = GetParam();
    WindowRequest request;
    request.available = c.available;
    request.frame = c.frame;
    request.pictureWidth = c.pictureWidth;
    request.pictureHeight = c.pictureHeight;
    request.devicePixelRatio = c.ratio;
    request.corner = c.corner;
    request.inner = LayoutInnerSize(c.pictureWidth, c.pictureHeight);
    const WindowFit fit = FitWindow(request);
    EXPECT_EQ(fit.corner, c.fitCorner);
    EXPECT_EQ(fit.inner, c.inner);
    EXPECT_EQ(fit.canvas, c.canvas);
    EXPECT_EQ(fit.view, c.view);
    // Buttons sit 30 above the inner bottom, and the column gets 80 less than the inner height: an
    // inner height of 1080 gives 1050 and 1000.
    EXPECT_EQ(fit.buttonsY, c.inner.height - 30);
    EXPECT_EQ(fit.columnRoom, c.inner.height - 80);
    EXPECT_EQ(fit.scaled, c.percent != 0);
    if (c.percent != 0) {
        EXPECT_EQ(fit.percent, c.percent);
        // The caption lies at x 270, just below the canvas, 20 high and at least 60 wide:
        // tiny_screen's 40-wide canvas gives {270, 32, 60, 20}.
        EXPECT_EQ(fit.caption, (ScreenRect{270, 10 + c.canvas.height, std::max<std::int64_t>(c.canvas.width, 60), 20}));
    }
}

const ScreenRect FullHd{0, 0, 1920, 1080};
// A 1920 × 1080 device screen at display scale 2, in logical pixels.
const ScreenRect FullHdAtScale2{0, 0, 960, 540};

// In every row the inner width is the canvas width plus 280. A scaled row's percent is the canvas
// width over the picture width, to the nearest whole: 1640 / 3840 = 42.7 gives 43, and 40 / 640 =
// 6.25 gives 6. A moved window stays inside the area: a 920 × 760 inner with frame {1, 24, 1, 1}
// is 922 × 785 outside, so x 1500 becomes 1920 − 922 = 998 and y 600 becomes 30 + 1050 − 785 =
// 295. The small picture at scale 2 keeps its canvas, while its window is cut from 760 to 540 high
// and its y moves from −95 to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowFitTable,
    testing::Values(
        FitCase{"fits_exactly", FullHd, {}, 1640, 1060, 1.0, {0, 0},
                {0, 0}, {1920, 1080}, {1640, 1060}, IdentityMapping(1640, 1060), 0},
        FitCase{"one_pixel_too_wide", FullHd, {}, 1641, 1060, 1.0, {0, 0},
                {0, 0}, {1890, 1080}, {1610, 1040}, {1641, 1060, 1610, 1040, 1.0}, 98},
        FitCase{"one_pixel_too_tall", FullHd, {}, 1640, 1061, 1.0, {0, 0},
                {0, 0}, {1887, 1080}, {1607, 1040}, {1640, 1061, 1607, 1040, 1.0}, 98},
        FitCase{"full_hd_picture", FullHd, {}, 1920, 1080, 1.0, {-140, -10},
                {0, 0}, {1920, 962}, {1640, 922}, {1920, 1080, 1640, 922, 1.0}, 85},
        FitCase{"uhd_on_full_hd", FullHd, {}, 3840, 2160, 1.0, {-960, -540},
                {0, 0}, {1920, 962}, {1640, 922}, {3840, 2160, 1640, 922, 1.0}, 43},
        FitCase{"tiny_screen", {0, 0, 320, 240}, {}, 640, 360, 1.0, {-300, -245},
                {0, 0}, {320, 240}, {40, 22}, {640, 360, 40, 22, 1.0}, 6},
        FitCase{"scale_2_small_picture_keeps_its_size", FullHdAtScale2, {}, 64, 36, 2.0, {308, -95},
                {308, 0}, {344, 540}, {64, 36}, IdentityMapping(64, 36), 0},
        FitCase{"scale_2_one_picture_pixel_a_device_pixel", FullHdAtScale2, {}, 1280, 720, 2.0, {0, 0},
                {0, 0}, {920, 540}, {640, 360}, {1280, 720, 1280, 720, 2.0}, 50},
        FitCase{"scale_2_full_hd_picture", FullHdAtScale2, {}, 1920, 1080, 2.0, {0, 0},
                {0, 0}, {960, 540}, {680, 383}, {1920, 1080, 1360, 765, 2.0}, 35},
        FitCase{"fits_but_moved_back_on_the_screen", {0, 30, 1920, 1050}, {1, 24, 1, 1}, 640, 360, 1.0,
                {1500, 600}, {998, 295}, {920, 760}, {640, 360}, IdentityMapping(640, 360), 0},
        FitCase{"fits_and_stays_on_a_second_screen", {3840, 0, 1920, 1080}, {}, 640, 360, 1.0, {4000, 100},
                {4000, 100}, {920, 760}, {640, 360}, IdentityMapping(640, 360), 0},
        FitCase{"frame_and_panel_count", {0, 30, 1920, 1050}, {1, 24, 1, 1}, 1920, 1080, 1.0, {0, 0},
                {0, 30}, {1918, 961}, {1638, 921}, {1920, 1080, 1638, 921, 1.0}, 85}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.label); });

// The layout's inner size is the picture plus 280 wide, and the larger of 760 and the picture plus
// 20 high, so pictures 740 and 741 tall fall either side of that floor; the opening size drops the
// floor. Centring halves the spare room: (1920 − 344) / 2 = 788 and (1080 − 56) / 2 = 512.
TEST(WindowFit, LayoutSizesAndCentres) {
    EXPECT_EQ(LayoutInnerSize(1, 1), (InnerSize{281, 760}));
    EXPECT_EQ(LayoutInnerSize(64, 740), (InnerSize{344, 760}));
    EXPECT_EQ(LayoutInnerSize(64, 741), (InnerSize{344, 761}));
    EXPECT_EQ(OpeningInnerSize(64, 36), (InnerSize{344, 56}));
    EXPECT_EQ(CentredCorner(FullHd, {344, 56}), (ScreenPoint{788, 512}));
    EXPECT_EQ(CentredCorner({100, 50, 1920, 1080}, {2200, 1100}), (ScreenPoint{100, 50})) << "larger: the corner";
    // 2200 × 1100 → 920 × 730 moves by half the change; 920 → 923 wide, −1.5, truncates to −1.
    EXPECT_EQ(CentreKeepingCorner({100, 50}, {2200, 1100}, {920, 730}), (ScreenPoint{740, 235}));
    // The first call works out as 100 + (2200 − 920) / 2 = 740 and 50 + (1100 − 730) / 2 = 235;
    // this call then gives 740 − 1 = 739.
    EXPECT_EQ(CentreKeepingCorner({740, 235}, {920, 730}, {923, 730}), (ScreenPoint{739, 235}));
}

// 6 screens, 3 frames, 9 pictures, 3 scales and 2 corners give 972 requests; even the far-off
// corner {−5000, 9000} must end up on the area.
TEST(WindowFit, AlwaysWholeOnTheScreenWithTheWholePictureShown) {
    // Over screens, frames, pictures and scales: the window lies inside the available area,
    // the layout's window is kept wherever it fits, the canvas and its caption lie inside
    // the window, the view never enlarges a picture pixel beyond a device pixel unless the
    // picture is shown at its own size, and the aspect is kept to within a view pixel.
    const ScreenRect screens[] = {{0, 0, 1920, 1080}, {0, 30, 1920, 1050}, {1920, 0, 1366, 768},
                                  {0, 0, 960, 540}, {-1280, 0, 1280, 1024}, {0, 0, 800, 800}};
    const FrameMargins frames[] = {{}, {1, 24, 1, 1}, {8, 31, 8, 8}};
    const InnerSize pictures[] = {{1, 1}, {64, 36}, {640, 360}, {1640, 1060}, {1920, 1080}, {3840, 2160},
                                  {5000, 100}, {100, 5000}, {1281, 721}};
    for (const ScreenRect& area : screens)
        for (const FrameMargins& frame : frames)
            for (const InnerSize& picture : pictures)
                for (const double ratio : {1.0, 1.25, 2.0})
                    for (const ScreenPoint corner : {ScreenPoint{area.x, area.y}, ScreenPoint{-5000, 9000}}) {
                        SCOPED_TRACE(testing::Message() << area.width << "x" << area.height << " frame "
                                                        << frame.top << " picture " << picture.width << "x"
                                                        << picture.height << " ratio " << ratio);
                        WindowRequest request{area, frame, picture.width, picture.height, ratio, corner,
                                              LayoutInnerSize(picture.width, picture.height)};
                        const WindowFit fit = FitWindow(request);
                        const std::int64_t outerWidth = fit.inner.width + frame.left + frame.right;
                        const std::int64_t outerHeight = fit.inner.height + frame.top + frame.bottom;
                        ASSERT_GE(fit.corner.x, area.x);
                        ASSERT_GE(fit.corner.y, area.y);
                        ASSERT_LE(fit.corner.x + outerWidth, area.x + area.width);
                        ASSERT_LE(fit.corner.y + outerHeight, area.y + area.height);
                        // Whether the layout fits is judged against WithinDevicePixels' area, not
                        // the raw one, so at a fractional scale a window that fits the raw area
                        // may still be changed.
                        const ScreenRect room = WithinDevicePixels(area, ratio);
                        const bool fits = request.inner.width + frame.left + frame.right <= room.width &&
                                          request.inner.height + frame.top + frame.bottom <= room.height;
                        if (fits) {
                            ASSERT_EQ(fit.inner, request.inner);
                            ASSERT_FALSE(fit.scaled);
                        }
                        // The canvas sits 270 from the inner left with 10 to spare on the right.
                        // Vertically it has 10 above, then the canvas, then a 20-high caption when
                        // scaled, then 10 below.
                        ASSERT_LE(270 + fit.canvas.width + 10, fit.inner.width);
                        ASSERT_LE(10 + fit.canvas.height + (fit.scaled ? 20 : 0) + 10, fit.inner.height);
                        ASSERT_EQ(fit.buttonsY, fit.inner.height - 30);
                        const ViewMapping& v = fit.view;
                        // The view's size never exceeds the picture's: the picture is reduced or
                        // kept, never enlarged.
                        ASSERT_LE(v.viewWidth, picture.width);
                        ASSERT_LE(v.viewHeight, picture.height);
                        if (fit.scaled) {
                            ASSERT_LE(fit.caption.x + fit.caption.width + 10, fit.inner.width);
                            // Aspect is checked by cross-multiplying, allowing an error up to the
                            // larger picture side: 1640 × 1080 − 922 × 1920 = 960, within 1920.
                            ASSERT_LE(std::abs(v.viewWidth * picture.height - v.viewHeight * picture.width),
                                      std::max(picture.width, picture.height));
                            // The canvas in device pixels covers the view: at scale 2, 680 logical
                            // pixels give 1360, the whole of a 1360-wide view.
                            ASSERT_GE(static_cast<double>(fit.canvas.width) * ratio, static_cast<double>(v.viewWidth));
                        } else {
                            ASSERT_EQ(v, IdentityMapping(picture.width, picture.height));
                        }
                    }
}

// Device pixels of a logical length or place, rounded as the toolkit rounds them (half up).
std::int64_t Device(std::int64_t logical, double ratio) {
    // For example, 911 at 1.5 is 1366.5, which rounds to 1367.
    return static_cast<std::int64_t>(std::floor(static_cast<double>(logical) * ratio + 0.5));
}

struct DeviceScreenCase {
    const char* label;
    std::int64_t width, height;  // device pixels
    std::int64_t panel;          // device pixels of a panel along the top edge
    double ratio;
};

class FitAtEveryScale : public testing::TestWithParam<DeviceScreenCase> {};

// A screen of device pixels as the toolkit offers it: its available area and the window
// manager's frame (1 pixel at the sides, a 22-pixel title bar, a 4-pixel bottom edge) in
// logical pixels, each rounded to the nearest. On it, for a small, a 1080p and a 4K picture,
// the window with its frame, and "Create" (20 high at the window's buttons' y), lie on the
// available area's device pixels, with the layout's own window wherever that fits.
TEST_P(FitAtEveryScale, WindowAndCreateOnTheAvailableArea) {
    const DeviceScreenCase& c = GetParam();
    // The inverse rounding, from device to logical: 1366 at 1.25 is 1092.8, taken as 1093, and a
    // 31-pixel panel at 1.5 becomes 21.
    const auto logical = [&c](std::int64_t device) {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(device) / c.ratio + 0.5));
    };
    // The area starts below the panel and is as tall as the screen less the panel.
    const ScreenRect available{0, logical(c.panel), logical(c.width), logical(c.height - c.panel)};
    const FrameMargins frame{logical(1), logical(22), logical(1), logical(4)};
    for (const InnerSize picture : {InnerSize{64, 36}, InnerSize{1920, 1080}, InnerSize{3840, 2160}}) {
        SCOPED_TRACE(testing::Message() << "picture " << picture.width << " x " << picture.height);
        const InnerSize inner = LayoutInnerSize(picture.width, picture.height);
        const WindowFit fit = FitWindow({available, frame, picture.width, picture.height, c.ratio,
                                         CentredCorner(available, inner), inner});
        const std::int64_t innerLeft = fit.corner.x + frame.left;
        const std::int64_t innerTop = fit.corner.y + frame.top;
        // Each place and length rounds on its own, as the toolkit maps a window to the screen.
        const std::int64_t outerLeft = Device(fit.corner.x, c.ratio);
        const std::int64_t outerTop = Device(fit.corner.y, c.ratio);
        EXPECT_GE(outerLeft, 0);
        EXPECT_GE(outerTop, c.panel);
        // The frame's right and bottom edges are added as 1 and 4 device pixels, after the inner
        // rectangle's own rounding.
        EXPECT_LE(Device(innerLeft, c.ratio) + Device(fit.inner.width, c.ratio) + 1, c.width);
        EXPECT_LE(Device(innerTop, c.ratio) + Device(fit.inner.height, c.ratio) + 4, c.height);
        EXPECT_LE(Device(fit.corner.x + frame.left + frame.right + fit.inner.width, c.ratio), c.width);
        // Create's top place and its 20-pixel height round separately, so the two roundings
        // together can come out a device pixel beyond a single rounding.
        const std::int64_t createBottom = Device(innerTop + fit.buttonsY, c.ratio) + Device(20, c.ratio);
        EXPECT_GT(fit.buttonsY, 0);
        EXPECT_LE(createBottom, c.height) << "Create's bottom edge";
        EXPECT_LE(fit.buttonsY + 20, fit.inner.height);
        const ScreenRect room = WithinDevicePixels(available, c.ratio);
        // The frame's sides are equal, so twice the left margin stands for left plus right.
        if (inner.width + 2 * frame.left <= room.width && inner.height + frame.top + frame.bottom <= room.height) {
            EXPECT_EQ(fit.inner, inner) << "the layout's window fits";
        }
    }
}

// Laptop, full HD and QHD screens at common scales; in both panel cases the panel's logical height
// isn't whole (27 / 1.25 and 31 / 1.5).
INSTANTIATE_TEST_SUITE_P(
    Screens, FitAtEveryScale,
    testing::Values(DeviceScreenCase{"laptop_at_100", 1366, 768, 0, 1.0},
                    DeviceScreenCase{"laptop_at_125", 1366, 768, 0, 1.25},
                    DeviceScreenCase{"laptop_at_150", 1366, 768, 0, 1.5},
                    DeviceScreenCase{"laptop_at_200", 1366, 768, 0, 2.0},
                    DeviceScreenCase{"laptop_at_150_with_a_panel", 1366, 768, 31, 1.5},
                    DeviceScreenCase{"full_hd_at_100", 1920, 1080, 0, 1.0},
                    DeviceScreenCase{"full_hd_at_125", 1920, 1080, 0, 1.25},
                    DeviceScreenCase{"full_hd_at_150", 1920, 1080, 0, 1.5},
                    DeviceScreenCase{"full_hd_at_200", 1920, 1080, 0, 2.0},
                    DeviceScreenCase{"full_hd_at_125_with_a_panel", 1920, 1080, 27, 1.25},
                    DeviceScreenCase{"qhd_at_100", 2560, 1440, 0, 1.0},
                    DeviceScreenCase{"qhd_at_125", 2560, 1440, 0, 1.25},
                    DeviceScreenCase{"qhd_at_150", 2560, 1440, 0, 1.5},
                    DeviceScreenCase{"qhd_at_200", 2560, 1440, 0, 2.0}),
    [](const testing::TestParamInfo<DeviceScreenCase>& info) { return std::string(info.param.label); });

TEST(WindowFit, FractionalRatiosKeepOffEdgesThatRoundOutward) {
    // At 1.5 the rectangle only shrinks: a top edge at 21 moves in to 22, and the width and height
    // each lose one or two.
    EXPECT_EQ(WithinDevicePixels({0, 0, 911, 512}, 1.5), (ScreenRect{0, 0, 910, 511}));
    EXPECT_EQ(WithinDevicePixels({0, 21, 911, 491}, 1.5), (ScreenRect{0, 22, 910, 489}));
    EXPECT_EQ(WithinDevicePixels({911, 0, 911, 512}, 1.5), (ScreenRect{912, 0, 909, 511})) << "a second screen";
    EXPECT_EQ(WithinDevicePixels({0, 0, 960, 540}, 2.0), (ScreenRect{0, 0, 960, 540})) << "whole ratios map exactly";
    // One logical pixel at 1.25 leaves an empty area.
    EXPECT_EQ(WithinDevicePixels({0, 0, 1, 1}, 1.25), (ScreenRect{0, 0, 0, 0}));
}

TEST(WindowFit, ExtremeInputsStayDefined) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    // Every coordinate and size sits at the int64 extremes, with a NaN scale; only a canvas of at
    // least one pixel each way is required.
    WindowRequest request{{Min, Min, Max, Max}, {Max, Max, Max, Max}, Max, Min,
                          std::numeric_limits<double>::quiet_NaN(), {Max, Min}, {Max, Max}};
    const WindowFit fit = FitWindow(request);
    EXPECT_GE(fit.canvas.width, 1);
    EXPECT_GE(fit.canvas.height, 1);
    // An empty area with a negative scale puts the window at the origin.
    request = {{0, 0, 0, 0}, {}, 0, 0, -2.0, {0, 0}, {0, 0}};
    EXPECT_EQ(FitWindow(request).corner, (ScreenPoint{0, 0}));
}

}  // namespace
}  // namespace core
