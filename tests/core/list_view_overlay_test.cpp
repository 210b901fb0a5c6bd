/*
 * Checks where the overlay's label and badge land on a picture of a given size, and how
 * DrawHudOverlay and DrawPreview draw them. HudOverlayRects returns one rectangle for each mark as
 * x, y, width, height. DrawHudOverlay draws the marks onto a canvas. DrawPreview squeezes a frame
 * into the preview and places both marks on it.
 */
#include "core/render/list_view_overlay.h"

#include <gtest/gtest.h>

namespace core {
namespace {

struct RectCase {
    const char* name;
    std::int64_t width, height;
    HudRects expected;
};

class HudRectangles : public testing::TestWithParam<RectCase> {};

TEST_P(HudRectangles, MultiplyFirstThenDivide) {
    const RectCase& c = GetParam();
    // The four trailing sizes match the label and badge pictures used by the drawing tests below.
    EXPECT_EQ(HudOverlayRects(c.width, c.height, 71, 18, 36, 14), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HudRectangles,
    testing::Values(RectCase{"hd", 1280, 720, {{65, 65, 463, 117}, {1031, 615, 235, 91}}},
                    RectCase{"full_hd", 1920, 1080, {{97, 98, 695, 176}, {1547, 922, 352, 137}}},
                    RectCase{"small", 640, 360, {{32, 32, 231, 58}, {515, 307, 117, 45}}},
                    RectCase{"five_wide", 5, 360, {{0, 32, 1, 58}, {4, 307, 0, 45}}},
                    RectCase{"huge", INT64_MAX, INT64_MAX,
                             {{470580205961978357, 838488366986797800, 3341119462330046338, 1509279060576236041},
                              {7435167254199258048, 7881790649675899325, 1694088741463122087,
                               1173883713781516920}}}),
    [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

gfx::Image Solid(int w, int h, std::uint8_t value) {
    gfx::Image image(w, h, 3);
    // The fill covers stride * h bytes, row padding included, so two solid images of equal size
    // and value compare equal.
    std::fill(image.data(), image.data() + image.stride() * h, value);
    return image;
}

TEST(HudOverlay, SkipsAMarkThatScalesToNothing) {
    gfx::Image canvas = Solid(5, 360, 50);
    // On a 5-wide canvas the label rectangle is 1 pixel wide and the badge rectangle 0 wide, as in
    // the five_wide row above.
    DrawHudOverlay(canvas, Solid(71, 18, 200), Solid(36, 14, 100));
    // The label (1 wide at x 0) is drawn, the badge (0 wide) is not.
    EXPECT_EQ(canvas.pixel(0, 40)[0], 200);
    EXPECT_EQ(canvas.pixel(4, 320)[0], 50);
}

TEST(HudOverlay, EmptyPicturesDrawNothing) {
    gfx::Image canvas = Solid(640, 360, 50);
    DrawHudOverlay(canvas, gfx::Image(), gfx::Image());
    gfx::Image preview = Solid(PreviewWidth, PreviewHeight, 0);
    DrawPreview(preview, canvas, gfx::Image(), gfx::Image());
    // Empty marks leave the canvas untouched, while the preview still receives the frame squeezed
    // in, so every preview byte becomes 50.
    EXPECT_EQ(canvas, Solid(640, 360, 50));
    EXPECT_EQ(preview, Solid(PreviewWidth, PreviewHeight, 50));
}

TEST(Preview, SqueezesTheFrameAndPlacesBothMarks) {
    gfx::Image preview = Solid(PreviewWidth, PreviewHeight, 0);
    DrawPreview(preview, Solid(1000, 1000, 90), Solid(71, 18, 200), Solid(36, 14, 100));
    // The frame's value shows at the preview's corners.
    EXPECT_EQ(preview.pixel(0, 0)[0], 90);
    EXPECT_EQ(preview.pixel(195, 109)[0], 90);
    // Each pair of checks sits just inside a mark's rectangle, and the next pixel diagonally
    // outside is the frame again.
    EXPECT_EQ(preview.pixel(10, 10)[0], 200);
    EXPECT_EQ(preview.pixel(80, 27)[0], 200);
    EXPECT_EQ(preview.pixel(81, 28)[0], 90);
    EXPECT_EQ(preview.pixel(158, 94)[0], 100);
    EXPECT_EQ(preview.pixel(193, 107)[0], 100);
    EXPECT_EQ(preview.pixel(194, 108)[0], 90);
}

}  // namespace
}  // namespace core
