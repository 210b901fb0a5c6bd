// A series written as "PNG, smaller" holds, file for file, the pixels of the same series
// written as PNG.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codec/decode_picture.h"
#include "core/look/backdrop.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_format.h"
#include "core/series/output_render.h"
#include "support/png_inspect.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

// Shading with a little grain; with four channels, alpha falls off to the right so that
// the frame shows the picture over the renderer's backing.
gfx::Image ShadedPicture(int width, int height, int channels) {
    // Each colour channel is 100, plus at most 80 either way of sine–cosine shading, plus a grain
    // of (7x + 13y) mod 5, so it stays within 20 to 184 and the cast never wraps. Alpha runs from
    // 255 at x = 0 down towards 0 at the right edge.
    gfx::Image image(width, height, channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.pixel(x, y);
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(100 + 80 * std::sin(0.02 * x + c) * std::cos(0.03 * y) + (x * 7 + y * 13) % 5);
            if (channels == 4) pixel[3] = static_cast<std::uint8_t>(255 - (255 * x) / width);
        }
    return image;
}

// One case: the picture's size and channel count, plus the settings values that SeriesPixels
// copies into Settings.
struct Look {
    const char* label;
    int width, height, channels;
    std::int64_t anchor, bText, border, alpha;
    std::string preText;
};

// Renders the look's series in the given format into the folder, with the label at the picture's
// centre. It then decodes, in order, every file that SeriesFilePaths names for the same settings
// and base.
std::vector<gfx::Image> SeriesPixels(const Look& look, std::int64_t format, const std::string& folder) {
    Settings settings;
    settings.xText = look.width / 2;
    settings.yText = look.height / 2;
    settings.FontName = "DejaVu Sans";
    settings.FontSize = 24;
    settings.Anchor = look.anchor;
    settings.bText = look.bText;
    settings.Border = look.border;
    settings.Alpha = look.alpha;
    settings.PreText = look.preText;
    settings.RangeStart = 9;
    settings.RangeStop = 10;
    settings.Format = format;
    BasePicture picture;
    picture.image = ShadedPicture(look.width, look.height, look.channels);
    picture.identity = 1;
    FrameRenderer renderer{settings, picture};
    renderer.fitMainCanvas();
    const std::string base = folder + "/ep.";
    const SeriesReport report = WriteSeries(settings, base, RenderForOutputWith(renderer), {}, 2);
    EXPECT_EQ(report.failed, 0);
    std::vector<gfx::Image> frames;
    for (const std::string& path : SeriesFilePaths(settings, base)) {
        const std::vector<unsigned char> bytes = ReadBytes(path);
        codec::Decoded decoded = codec::DecodePicture(bytes);
        EXPECT_TRUE(decoded.ok()) << path;
        // A file that fails to decode still adds an empty image, so the frame count matches the
        // path count and the comparison fails on content instead.
        frames.push_back(decoded.ok() ? std::move(decoded).value() : gfx::Image());
    }
    return frames;
}

TEST(SmallPngSeries, WritesThePixelsOfThePngSeries) {
    const Look looks[] = {
        {"plain_label", 320, 180, 3, 4, NoBackdrop, 2, 255, ""},
        {"white_box_half_opaque", 321, 97, 3, 8, 0xffffff, 4, 128, "Ep "},
        {"black_outline_at_top", 200, 120, 3, 1, -1, 3, 255, ""},
        {"transparent_picture_with_box", 160, 90, 4, 6, 0x3366cc, 2, 200, "#"},
        {"tiny_picture", 7, 5, 3, 0, -0x808080, 1, 255, ""},
        // Bands of rows above and below the label that the frames share.
        {"tall_picture_label_in_the_middle", 200, 400, 3, 4, 0x000000, 2, 255, ""},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.label);
        TempFolder plain, small;
        // Each format writes into its own temporary folder; format 0 gives the reference frames.
        const std::vector<gfx::Image> expected = SeriesPixels(look, 0, plain / "");
        const std::vector<gfx::Image> written = SeriesPixels(look, SmallPngFormat, small / "");
        ASSERT_EQ(written.size(), 3u);
        // The smaller files must decode to the same pixels, and to three channels even when the
        // picture has four.
        EXPECT_EQ(written, expected);
        for (const gfx::Image& frame : written) EXPECT_EQ(frame.channels(), 3);
    }
}

TEST(SmallPngSeries, IsNamedLikeThePngSeries) {
    const std::optional<OutputFormat> format = OutputFormatFor(SmallPngFormat);
    ASSERT_TRUE(format);
    EXPECT_STREQ(format->extension, ".png");
    // Only SmallPngFormat itself is known here: the number after it yields no format.
    EXPECT_FALSE(OutputFormatFor(SmallPngFormat + 1));
}

}  // namespace
}  // namespace core
