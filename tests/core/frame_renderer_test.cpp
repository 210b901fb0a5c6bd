/*
 * Tests how FrameRenderer draws the numbered label, its box or outline, and the overlay marks onto
 * the picture's canvas. Each test builds Stage objects that own Settings, a BasePicture and a
 * renderer, draws through the interactive or the output path, and reads pixels of the main or
 * preview canvas. Some expectations come from arithmetic on known colours, with the grey 100
 * picture and solid boxes. Others come from two renderers set up to give the same image, which
 * must match pixel for pixel. A CountingListener tallies change notices, so tests can check that a
 * redraw happens only when some input of the frame changes.
 */
#include "core/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/look/anchor.h"
#include "core/look/backdrop.h"
#include "gfx/font.h"

namespace core {
namespace {

// The int64 extremes, used to probe overflow in coordinates, sizes, opacity and anchor.
constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Small = std::numeric_limits<std::int64_t>::min();

// Writes the first three channels of every pixel; a fourth channel, if any, is set to 0, so a
// four-channel image is fully transparent.
gfx::Image Solid(int w, int h, int channels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    gfx::Image image(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = image.pixel(x, y);
            px[0] = r;
            px[1] = g;
            px[2] = b;
            if (channels == 4) px[3] = 0;
        }
    return image;
}

// Counts each canvas notice, so tests can see whether a redraw actually produced a change.
class CountingListener : public CanvasListener {
public:
    void mainCanvasChanged() override { ++main; }
    void previewCanvasChanged() override { ++preview; }
    int main = 0;
    int preview = 0;
};

// A renderer over its own settings and picture (400 × 300, mid grey) with counted notices.
struct Stage {
    // The picture must be in place before fitMainCanvas, which sizes the canvas from it; (200,
    // 150) is the picture's centre.
    Stage() {
        picture.image = Solid(400, 300, 3, 100, 100, 100);
        picture.identity = 1;
        settings.xText = 200;
        settings.yText = 150;
        settings.FontSize = 30;
        renderer.setListener(&listener);
        renderer.fitMainCanvas();
    }
    // The third argument separates interactive frames (false, with no text of their own) from
    // output frames (true, with the given text).
    void redraw() { renderer.RenderFrame(std::nullopt, false, false); }
    void output(const std::string& text, bool raw = false) { renderer.RenderFrame(text, raw, true); }
    const gfx::Image& canvas() const { return renderer.mainCanvas(); }
    // The label's measured line box for the current font settings.
    gfx::TextSize labelSize(const std::string& label) {
        // Measures with its own engine at the same points-to-pixels conversion, giving the label's
        // line box for placement checks.
        auto font = engine.makeFont(settings.FontName, gfx::PixelSizeForPoints(settings.FontSize));
        return font->measure(label);
    }

    Settings settings;
    BasePicture picture;
    // Declared after settings and picture, so both exist when the renderer is built from them.
    FrameRenderer renderer{settings, picture};
    // setListener runs in the constructor body, after every member including this one is built.
    CountingListener listener;
    gfx::FontEngine engine;
};

// Narrows to int; every caller passes coordinates inside the canvas.
const std::uint8_t* At(const gfx::Image& image, std::int64_t x, std::int64_t y) {
    return image.pixel(static_cast<int>(x), static_cast<int>(y));
}

// How many pixels of the image have a red channel for which `holds` is true.
template <typename Holds>
int CountRed(const gfx::Image& image, Holds holds) {
    // Reads only channel 0, the red channel, of each pixel.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += holds(image.pixel(x, y)[0]) ? 1 : 0;
    return count;
}

// Column is anchor % 3 and row is anchor / 3, both truncating toward zero. An offset applies only
// while its column or row lies in 0..2. So anchor 10 gives column 1 and row 3, hence dx 50 and dy
// 0, and −4 gives −1 and −1, hence no offset at all.
TEST(AnchorGrid, OffsetsTruncateAndIgnoreIndicesOffTheGrid) {
    struct Case {
        std::int64_t anchor, column, row;
        AnchorOffset offset;  // for a 101 × 41 label
    };
    // Middles truncate: 101 / 2 = 50 and 41 / 2 = 20; the far edge is the full size.
    const Case cases[] = {
        {0, 0, 0, {0, 0}},   {1, 1, 0, {50, 0}},   {2, 2, 0, {101, 0}},  {3, 0, 1, {0, 20}},
        {4, 1, 1, {50, 20}}, {5, 2, 1, {101, 20}}, {6, 0, 2, {0, 41}},   {7, 1, 2, {50, 41}},
        {8, 2, 2, {101, 41}}, {12, 0, 4, {0, 0}},  {-1, -1, 0, {0, 0}},  {-4, -1, -1, {0, 0}},
        {10, 1, 3, {50, 0}}, {Small, Small % 3, Small / 3, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnchorColumn(c.anchor), c.column) << c.anchor;
        EXPECT_EQ(AnchorRow(c.anchor), c.row) << c.anchor;
        EXPECT_EQ(OffsetForAnchor(c.anchor, 101, 41), c.offset) << c.anchor;
    }
}

// Moving the anchor only shifts the label's top-left corner by OffsetForAnchor, measured on the
// drawn text.
TEST(FrameRenderer, EveryAnchorPlacesTheLineBoxAtItsOffset) {
    for (std::int64_t anchor : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, -1}) {
        Stage placed;
        placed.settings.Anchor = anchor;
        placed.settings.cText = 0;
        // Black text on the grey picture, so any pixel whose red is not 100 is ink.
        placed.redraw();
        const gfx::TextSize size = placed.labelSize("000");
        const AnchorOffset offset = OffsetForAnchor(anchor, size.width, size.height);

        // The same label anchored top-left at (x − dx, y − dy) gives the very same pixels.
        Stage reference;
        reference.settings.Anchor = 0;
        reference.settings.cText = 0;
        // A top-left anchor at the shifted point should land the label exactly where the tested
        // anchor put it.
        reference.settings.xText = 200 - offset.dx;
        reference.settings.yText = 150 - offset.dy;
        reference.redraw();
        ASSERT_EQ(placed.canvas(), reference.canvas()) << anchor;

        // And every label pixel lies inside that line box.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                // Red 100 is untouched picture; any other value is label ink.
                if (At(placed.canvas(), x, y)[0] == 100) continue;
                EXPECT_TRUE(x >= 200 - offset.dx && x < 200 - offset.dx + size.width && y >= 150 - offset.dy &&
                            y < 150 - offset.dy + size.height)
                    << anchor << ": " << x << ',' << y;
            }
    }
    Stage corner;  // anchor 8: the box's bottom-right corner sits at (xText, yText)
    corner.settings.Anchor = 8;
    // Border 0 makes the white box exactly the line box, so its edges can be checked directly.
    corner.settings.bText = 0xFFFFFF;
    corner.settings.Border = 0;
    corner.redraw();
    const gfx::TextSize size = corner.labelSize("000");
    // The pixel just inside the bottom-right corner is boxed; (200, 150) itself is outside because
    // the box ends before the anchor point.
    EXPECT_EQ(At(corner.canvas(), 199, 149)[0], 255);
    EXPECT_EQ(At(corner.canvas(), 200 - size.width, 150 - size.height)[0], 255);
    EXPECT_EQ(At(corner.canvas(), 200, 150)[0], 100);
    EXPECT_EQ(At(corner.canvas(), 199 - size.width, 149 - size.height)[0], 100);
}

TEST(FrameRenderer, BoxCoversTheMarginAroundTheLineBoxAtItsOpacity) {
    struct Case {
        std::int64_t alpha;
        std::uint8_t inside;
    };
    // Picture 100, box 200: (100 × (255 − α) + 200 × α) / 255.
    for (const Case c : {Case{0, 100}, Case{128, 150}, Case{255, 200}, Case{-3, 100}, Case{Big, 200}}) {
        Stage stage;
        stage.settings.Anchor = 0;
        // 0xC8C8C8 is grey 200. Colours are packed with red in the low byte, so cText 0x0000FF is
        // pure red, and the text leaves green at 0.
        stage.settings.bText = 0xC8C8C8;
        stage.settings.Border = 2;
        stage.settings.Alpha = c.alpha;
        stage.settings.cText = 0x0000FF;
        stage.redraw();
        const gfx::TextSize size = stage.labelSize("000");
        const gfx::Image& canvas = stage.canvas();
        // With border 2 the margin runs from 200 − 2 = 198 to 200 + width − 1 + 2 = 200 + width +
        // 1; these are its four corner pixels.
        const std::int64_t left = 198, top = 148, right = 200 + size.width + 1, bottom = 150 + size.height + 1;
        for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
                                   std::pair{right, bottom}}) {
            // Green is read because the red text has none, so only the box can change it.
            EXPECT_EQ(At(canvas, x, y)[1], c.inside) << c.alpha << " at " << x << ',' << y;
        }
        // One pixel past each margin edge the picture must be untouched.
        EXPECT_EQ(At(canvas, left - 1, top)[1], 100);
        EXPECT_EQ(At(canvas, left, top - 1)[1], 100);
        EXPECT_EQ(At(canvas, right + 1, bottom)[1], 100);
        EXPECT_EQ(At(canvas, right, bottom + 1)[1], 100);
        // The text itself stays opaque whatever the box opacity.
        bool solidText = false;
        // At least one text pixel must be pure red, unmixed with the box.
        for (int y = 150; y < 150 + size.height; ++y)
            for (int x = 200; x < 200 + size.width; ++x) solidText |= At(canvas, x, y)[0] == 255 && At(canvas, x, y)[1] == 0;
        EXPECT_TRUE(solidText) << c.alpha;
    }
}

TEST(FrameRenderer, EmptyLabelWithABoxDrawsTheMarginSquare) {
    Stage stage;
    stage.settings.bText = 0;
    stage.settings.Border = 3;
    // An empty label still gets its box: the margin alone, border pixels on each side of the
    // anchor point.
    stage.output("", true);
    int black = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // Border 3 gives a 6 × 6 square from 197 to 202 on each axis, 36 pixels.
            const bool inSquare = x >= 197 && x < 203 && y >= 147 && y < 153;
            EXPECT_EQ(At(stage.canvas(), x, y)[0], inSquare ? 0 : 100) << x << ',' << y;
            black += inSquare;
        }
    EXPECT_EQ(black, 36);
}

// Pixels where the label alone changes the picture (blue text on black shows coverage ≥ 1).
std::vector<bool> Coverage(Stage& stage) {
    // A black picture with blue text makes any non-zero blue channel mean ink. The identity bump
    // tells the renderer the picture is new.
    stage.picture.image = Solid(400, 300, 3, 0, 0, 0);
    ++stage.picture.identity;
    stage.settings.cText = 0xFF0000;
    // NoBackdrop, so only the glyphs themselves change pixels.
    stage.settings.bText = NoBackdrop;
    stage.redraw();
    std::vector<bool> covered(400 * 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) covered[y * 400 + x] = At(stage.canvas(), x, y)[2] != 0;
    return covered;
}

// An outline must cover exactly the pixels within a (2 × border + 1) square of some ink pixel that
// are not ink themselves; border 0 gives no halo.
TEST(FrameRenderer, OutlineGrowsTheGlyphsBySquareNeighbourhood) {
    for (std::int64_t border : {0, 1, 10}) {
        Stage stage;
        stage.settings.Border = border;
        const std::vector<bool> covered = Coverage(stage);
        stage.settings.bText = EncodeBackdrop(BackdropMode::Outline, 0x0000FF);  // red outline
        stage.redraw();
        int haloPixels = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                if (covered[y * 400 + x]) continue;
                bool near = false;
                // Stops as soon as one inked neighbour is found within the square.
                for (int dy = -border; dy <= border && !near; ++dy)
                    for (int dx = -border; dx <= border && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < 400 && ny < 300 && covered[ny * 400 + nx];
                    }
                // The text is blue and the picture black, so any red can only come from the
                // outline.
                const bool red = At(stage.canvas(), x, y)[0] != 0;
                EXPECT_EQ(red, near) << "border " << border << " at " << x << ',' << y;
                haloPixels += red;
            }
        if (border == 0) EXPECT_EQ(haloPixels, 0);
        else EXPECT_GT(haloPixels, 0);
    }
}

TEST(FrameRenderer, OutlineOpacityScalesTheHalo) {
    Stage stage;
    stage.settings.Border = 4;
    stage.settings.bText = EncodeBackdrop(BackdropMode::Outline, 0xFFFFFF);
    stage.settings.Alpha = 128;
    stage.redraw();
    // Beside a solid stem the halo is opaque white laid at 128: (255 × 128 + 100 × 127) / 255.
    EXPECT_GT(CountRed(stage.canvas(), [](std::uint8_t red) { return red == 177; }), 50);
    stage.settings.Alpha = 0;
    stage.redraw();
    // At opacity 0 the halo leaves the picture as it was.
    EXPECT_EQ(CountRed(stage.canvas(), [](std::uint8_t red) { return red == 177; }), 0);
}

TEST(FrameRenderer, ChangeDetection) {
    Stage stage;
    // Overlay pictures make the first redraw also draw the preview, so both counts start at 1.
    stage.renderer.setOverlayPictures(Solid(71, 18, 3, 1, 1, 1), Solid(36, 14, 3, 2, 2, 2));
    stage.redraw();
    EXPECT_EQ(stage.listener.main, 1);
    EXPECT_EQ(stage.listener.preview, 1);

    // A redraw with no changed input sends no notice.
    stage.redraw();  // nothing changed
    EXPECT_EQ(stage.listener.main, 1);
    EXPECT_EQ(stage.listener.preview, 1);

    // These settings only matter to output or to a slider past 0, so the interactive frame is
    // unchanged.
    stage.settings.Format = 3;
    stage.settings.RangeStart = 9;
    stage.settings.RangeStop = 90;
    stage.settings.LastText = "Fin";  // not shown: the slider is at 0
    stage.redraw();
    EXPECT_EQ(stage.listener.main, 1);

    // Output frames are redrawn and announced every time, even with the same text.
    stage.output("000");  // same label as the example, still drawn; the preview is left alone
    stage.output("000");
    EXPECT_EQ(stage.listener.main, 3);
    EXPECT_EQ(stage.listener.preview, 1);
    // Going back to interactive after output redraws both canvases, because the main canvas holds
    // an output frame.
    stage.redraw();  // first interactive call after output
    EXPECT_EQ(stage.listener.main, 4);
    EXPECT_EQ(stage.listener.preview, 2);

    // Same size and pixels, but a new identity still counts as a change; the renderer goes by
    // identity, not by content.
    stage.picture.image = Solid(400, 300, 3, 100, 100, 100);  // same size, new load
    ++stage.picture.identity;
    stage.redraw();
    EXPECT_EQ(stage.listener.main, 5);
    stage.redraw();
    EXPECT_EQ(stage.listener.main, 5);
}

TEST(FrameRenderer, EachInputOfTheFrameRedraws) {
    // Each entry changes one input of the interactive frame.
    const std::pair<const char*, std::function<void(Settings&, FrameRenderer&)>> changes[] = {
        {"x", [](Settings& s, FrameRenderer&) { s.xText += 1; }},
        {"y", [](Settings& s, FrameRenderer&) { s.yText -= 1; }},
        {"text colour", [](Settings& s, FrameRenderer&) { s.cText = 5; }},
        {"backdrop", [](Settings& s, FrameRenderer&) { s.bText = -1; }},
        {"font name", [](Settings& s, FrameRenderer&) { s.FontName = "DejaVu Sans"; }},
        {"font size", [](Settings& s, FrameRenderer&) { s.FontSize += 1; }},
        {"border", [](Settings& s, FrameRenderer&) { s.Border = 3; }},
        {"anchor", [](Settings& s, FrameRenderer&) { s.Anchor = 0; }},
        {"overlay", [](Settings& s, FrameRenderer&) { s.Hud = 1; }},
        {"opacity", [](Settings& s, FrameRenderer&) { s.Alpha = 10; }},
        {"prefix", [](Settings& s, FrameRenderer&) { s.PreText += '#'; }},
        {"zeros", [](Settings& s, FrameRenderer&) { s.zero = 4; }},
        {"slider", [](Settings&, FrameRenderer& r) { r.setExampleSlider(5); }},
    };
    // Each change must give exactly one notice, and an immediate second redraw none.
    for (const auto& [name, change] : changes) {
        Stage stage;
        stage.redraw();
        change(stage.settings, stage.renderer);
        stage.redraw();
        EXPECT_EQ(stage.listener.main, 2) << name;
        stage.redraw();
        EXPECT_EQ(stage.listener.main, 2) << name << " (font kept)";
    }
}

TEST(FrameRenderer, OverlayOnlyOnInteractiveFramesAndNeverInThePreviewsSource) {
    const gfx::Image watched = Solid(71, 18, 3, 11, 12, 13);
    const gfx::Image badge = Solid(36, 14, 3, 21, 22, 23);
    Stage plain, hud;
    for (Stage* stage : {&plain, &hud}) {
        // A new picture size needs fitMainCanvas again before drawing.
        stage->picture.image = Solid(640, 360, 3, 100, 100, 100);
        stage->renderer.setOverlayPictures(watched, badge);
        stage->renderer.fitMainCanvas();
    }
    hud.settings.Hud = 1;
    plain.redraw();
    hud.redraw();
    // The preview shows both marks at their own size in either case, and nothing else.
    EXPECT_EQ(plain.renderer.previewCanvas(), hud.renderer.previewCanvas());
    // The preview holds the first mark at (10, 10) and the badge at (158, 94) whether or not the
    // overlay is on.
    EXPECT_EQ(At(plain.renderer.previewCanvas(), 10, 10)[0], 11);
    EXPECT_EQ(At(plain.renderer.previewCanvas(), 158, 94)[0], 21);
    // Only the HUD canvas carries the enlarged marks (label 32, 32, 231 × 58; badge 515, 307).
    EXPECT_EQ(At(hud.canvas(), 32, 32)[0], 11);
    EXPECT_EQ(At(hud.canvas(), 262, 89)[0], 11);
    EXPECT_EQ(At(hud.canvas(), 515, 307)[0], 21);
    EXPECT_EQ(At(plain.canvas(), 32, 32)[0], 100);

    // Output frames never carry the overlay, so both renderers give the same canvas.
    plain.output("7");
    hud.output("7");
    EXPECT_EQ(plain.canvas(), hud.canvas());
    EXPECT_EQ(At(hud.canvas(), 32, 32)[0], 100);
}

TEST(FrameRenderer, PictureAlphaIsIgnoredAndTheCanvasFollowsThePictureSize) {
    Stage stage;
    // Before any redraw the fitted canvas is plain white at the picture's size.
    EXPECT_EQ(stage.canvas(), Solid(400, 300, 3, 255, 255, 255));
    // Alpha 0 everywhere, yet the canvas must copy the colours as opaque three-channel pixels.
    stage.picture.image = Solid(50, 40, 4, 30, 40, 50);  // alpha 0 everywhere
    ++stage.picture.identity;
    stage.settings.xText = 1000;  // the label lies off the picture
    stage.redraw();
    // The canvas follows the new 50 × 40 size and drops the fourth channel.
    EXPECT_EQ(stage.canvas(), Solid(50, 40, 3, 30, 40, 50));
}

TEST(FrameRenderer, LabelsAreClippedAtEveryEdge) {
    // Anchor points on each edge and in two corners, so a large outlined label crosses every
    // border.
    const std::pair<std::int64_t, std::int64_t> anchors[] = {{0, 150}, {399, 150}, {200, 0}, {200, 299}, {0, 0}, {399, 299}};
    for (const auto& [x, y] : anchors) {
        Stage stage;
        stage.settings.xText = x;
        stage.settings.yText = y;
        stage.settings.FontSize = 80;
        stage.settings.bText = EncodeBackdrop(BackdropMode::Outline, 0xFFFFFF);
        stage.settings.Border = 10;
        stage.redraw();
        // More than 100 changed pixels means the label really is drawn, not dropped for touching
        // an edge.
        EXPECT_GT(CountRed(stage.canvas(), [](std::uint8_t red) { return red != 100; }), 100) << x << ',' << y;

        // The part on the picture is what an unclipped drawing on a larger picture shows.
        Stage large;
        large.picture.image = Solid(1200, 900, 3, 100, 100, 100);
        large.settings = stage.settings;
        // The same point shifted by (400, 300) on a 1200 × 900 picture leaves room for the whole
        // label; the small canvas must equal that window.
        large.settings.xText = x + 400;
        large.settings.yText = y + 300;
        // The canvas has to be refitted after the picture changes size.
        large.renderer.fitMainCanvas();
        large.redraw();
        for (int py = 0; py < 300; ++py)
            for (int px = 0; px < 400; ++px)
                ASSERT_EQ(At(stage.canvas(), px, py)[0], At(large.canvas(), px + 400, py + 300)[0]) << px << ',' << py;
    }
}

// Extreme values draw on the picture's own canvas, the same bytes every time (a read of
// memory never written, or outside the picture, would show as a difference), and a label
// anchored far off the picture leaves the picture as it is.
TEST(FrameRenderer, ExtremeSettingsDrawSafely) {
    // Each row sets one extreme value; offPicture marks those that put the label entirely beyond
    // the picture.
    const struct {
        const char* name;
        std::function<void(Settings&)> extreme;
        bool offPicture;
    } extremes[] = {
        {"x max", [](Settings& s) { s.xText = Big; }, true},
        {"x min", [](Settings& s) { s.xText = Small; }, true},
        {"y max", [](Settings& s) { s.yText = Big; }, true},
        {"y min", [](Settings& s) { s.yText = Small; }, true},
        {"border max", [](Settings& s) { s.Border = Big; }, false},
        {"border min", [](Settings& s) { s.Border = Small; }, false},
        {"alpha", [](Settings& s) { s.Alpha = Small; }, false},
        {"anchor", [](Settings& s) { s.Anchor = Small; }, false},
        {"font size max", [](Settings& s) { s.FontSize = Big; }, false},
        {"font size 0", [](Settings& s) { s.FontSize = 0; }, false},
        {"font size min", [](Settings& s) { s.FontSize = Small; }, false},
        {"zero", [](Settings& s) { s.zero = Big; }, false},
        {"colour", [](Settings& s) { s.cText = Small; }, false},
        {"no font name", [](Settings& s) { s.FontName = ""; }, false},
        {"broken utf8", [](Settings& s) { s.PreText = "\xC3(\xFF\xE2\x82"; }, false},
    };
    // Every extreme is tried with a green box and with a green outline.
    for (std::int64_t backdrop : {std::int64_t{0x00FF00}, ~std::int64_t{0x00FF00}}) {
        for (const auto& c : extremes) {
            SCOPED_TRACE(c.name);
            // Two independent renderers must give identical canvases from identical settings.
            Stage first, second;
            for (Stage* stage : {&first, &second}) {
                stage->settings.bText = backdrop;
                c.extreme(stage->settings);
                stage->redraw();
            }
            EXPECT_EQ(first.canvas().width(), 400);
            EXPECT_EQ(first.canvas().height(), 300);
            EXPECT_EQ(first.canvas().channels(), 3);
            EXPECT_EQ(first.canvas(), second.canvas());
            if (c.offPicture) {
                // A label far off the picture leaves the canvas equal to the picture itself.
                EXPECT_EQ(first.canvas(), first.picture.image);
            }
            // The output path must also stay deterministic under the same extremes.
            first.output("99999");
            second.output("99999");
            EXPECT_EQ(first.canvas(), second.canvas());
        }
    }
}

TEST(FrameRenderer, OutOfRangeBorderDrawsAtTheNearestWindowValue) {
    Stage clamped, largest;
    // A border of 1000 must draw exactly like the largest window value, 10.
    clamped.settings.Border = 1000;
    largest.settings.Border = 10;
    for (Stage* stage : {&clamped, &largest}) {
        stage->settings.bText = ~std::int64_t{0xFFFFFF};
        stage->redraw();
    }
    EXPECT_EQ(clamped.canvas(), largest.canvas());
}

TEST(FrameRenderer, FontSizesOfNoneOrAboveTheLimit) {
    Stage none;
    none.settings.FontSize = -5;
    none.settings.bText = 0;
    none.settings.Border = 1;
    // FontSize −5 draws no text. Border 1 leaves a 2 × 2 black square around the anchor point, 4
    // pixels with red 0.
    none.redraw();  // no label: only the 2 × 2 margin square of the box
    EXPECT_EQ(CountRed(none.canvas(), [](std::uint8_t red) { return red == 0; }), 4);

    Stage huge, limit;
    // A size of 5000 must draw exactly like the limit of 1000.
    huge.settings.FontSize = 5000;
    limit.settings.FontSize = 1000;
    huge.redraw();
    limit.redraw();
    EXPECT_EQ(huge.canvas(), limit.canvas());
}

}  // namespace
}  // namespace core
