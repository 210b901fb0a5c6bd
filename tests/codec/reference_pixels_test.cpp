// Decoded pixels compared with a reference decoder nobody here wrote. The files are made
// at test time by ImageMagick (`convert`) and the tools of libwebp and libavif from small
// pictures of our own, and ImageMagick decodes each to raw RGBA as the reference. A
// variant whose writer or reference is missing is skipped with the reason.
//
// Every variant of every format is one row of the table in Variants(). Lossless files
// must match exactly; lossy ones within the stated tolerance, per channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"
#include "support/temp_folder.h"

namespace {

using test_pictures::Bytes;
using Format = codec::PictureFormat;

constexpr int Width = 37, Height = 23;

// Opaque, every channel varied, with a few hard edges.
std::vector<std::uint16_t> ColourfulSamples(int shift, bool alpha) {
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            samples.push_back(static_cast<std::uint16_t>((x * 7 + y * 3 + shift) % 256));
            samples.push_back(static_cast<std::uint16_t>((y * 11 + (x / 5) * 40) % 256));
            samples.push_back(static_cast<std::uint16_t>(x < Width / 2 ? 30 + y * 9 : 250 - x * 3));
            // Alpha from fully transparent to opaque, and both extremes in whole columns.
            if (alpha) samples.push_back(static_cast<std::uint16_t>(x < 4 ? 0 : x > Width - 5 ? 255 : (x * 13 + y * 5) % 256));
        }
    return samples;
}

// Six colours in blocks, and with `transparent` a block of full transparency.
std::vector<std::uint16_t> FewColourSamples(bool transparent) {
    static const std::uint16_t Colours[6][3] = {{255, 0, 0}, {0, 128, 0}, {20, 40, 250}, {250, 250, 0}, {0, 0, 0}, {255, 255, 255}};
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const auto& colour = Colours[(x / 7 + y / 5) % 6];
            samples.insert(samples.end(), colour, colour + 3);
            samples.push_back(transparent && x > 25 && y < 10 ? 0 : 255);
        }
    return samples;
}

Bytes Png(const std::vector<std::uint16_t>& samples, int colourType) {
    return test_pictures::EncodePng({Width, Height, colourType, 8, false, samples, {}, {}});
}

// A TGA written byte by byte, for the variants ImageMagick does not write: 16-bit pixels
// with an alpha bit, and rows stored right to left from the top.
Bytes HandMadeTga(bool sixteenBits, bool rightToLeftFromTop) {
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, Width, 0, Height, 0};
    tga.push_back(sixteenBits ? 16 : 24);
    tga.push_back(static_cast<std::uint8_t>((sixteenBits ? 1 : 0) | (rightToLeftFromTop ? 0x30 : 0)));
    for (int i = 0; i < Width * Height; ++i) {
        if (sixteenBits) {
            const unsigned value = static_cast<unsigned>((i * 7919) & 0x7FFF) | (i % 3 == 0 ? 0 : 0x8000);
            tga.push_back(static_cast<std::uint8_t>(value));
            tga.push_back(static_cast<std::uint8_t>(value >> 8));
        } else {
            tga.insert(tga.end(), {static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(i)});
        }
    }
    return tga;
}

struct Variant {
    const char* label;
    Format format;
    // Shell commands run in the test's folder, which holds the source pictures
    // rgb.png, rgba.png, few.png, few_alpha.png, rgb2.png and the hand-made TGAs; they
    // write out.FORMAT.
    std::string make;
    std::string file;
    int channels;       // of our decoded picture: 3, or 4 when the file carries transparency
    int tolerance = 0;  // per channel, against the reference
    // The reference decode to ref.rgba; by default ImageMagick's of the file's first
    // picture, turned upright as its orientation says (ImageMagick's readers keep TIFF and
    // TGA rows as stored and only note their orientation).
    std::string reference = {};
};

void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.label; }

// libavif's own decoder: ImageMagick here reads AVIF through libheif, whose chroma
// upsampling differs from libavif's by far more than rounding at hard edges.
const std::string AvifReference = "avifdec -j 1 -d 8 out.avif ref.png >/dev/null && convert -quiet ref.png -depth 8 rgba:ref.rgba";

// Tolerances: a lossy WebP file is decoded by libwebp on both sides, yet ImageMagick works
// at 16 bits a channel and rounds to 8 at the end, where libwebp converts to 8 bits
// directly: 1 step either way. ImageMagick's CMYK to RGB differs by the same rounding from
// the truncating rule, and so does its reduction of 16-bit grey, which truncates where its
// reduction of 16-bit RGB rounds (ours rounds both). AVIF files are compared with libavif's own decoder, exactly.
std::vector<Variant> Variants() {
    const std::string im = "convert -quiet ";
    return {
        {"webp lossless", Format::Webp, im + "rgb.png -define webp:lossless=true out.webp", "out.webp", 3},
        {"webp lossless with alpha", Format::Webp, im + "rgba.png -define webp:lossless=true out.webp", "out.webp", 4},
        {"webp lossy", Format::Webp, im + "rgb.png -quality 75 out.webp", "out.webp", 3, 1},
        {"webp lossy with alpha", Format::Webp, im + "rgba.png -quality 75 out.webp", "out.webp", 4, 1},
        {"webp animated, first frame", Format::Webp,
         im + "few.png rgb2.png -loop 0 anim.gif && gif2webp -quiet -mixed anim.gif -o out.webp", "out.webp", 3, 0,
         im + "anim.gif[0] -depth 8 rgba:ref.rgba"},

        {"gif palette", Format::Gif, im + "few.png out.gif", "out.gif", 3},
        {"gif many colours, dithered", Format::Gif, im + "rgb.png out.gif", "out.gif", 3},
        {"gif transparency", Format::Gif, im + "few_alpha.png out.gif", "out.gif", 4},
        {"gif interlaced", Format::Gif, im + "few.png -interlace GIF out.gif", "out.gif", 3},
        {"gif animated, first frame", Format::Gif, im + "few.png rgb2.png -loop 0 out.gif", "out.gif", 3},

        {"tiff 8-bit RGB, no compression", Format::Tiff, im + "rgb.png -compress None out.tif", "out.tif", 3},
        {"tiff 8-bit RGB, LZW", Format::Tiff, im + "rgb.png -compress LZW out.tif", "out.tif", 3},
        {"tiff 8-bit RGB, deflate", Format::Tiff, im + "rgb.png -compress Zip out.tif", "out.tif", 3},
        {"tiff 16-bit RGB", Format::Tiff, im + "rgb.png -depth 16 -compress Zip out.tif", "out.tif", 3},
        {"tiff 32-bit floating point", Format::Tiff,
         im + "rgb.png -depth 32 -define quantum:format=floating-point out.tif", "out.tif", 3},
        {"tiff palette", Format::Tiff, im + "few.png -type Palette out.tif", "out.tif", 3},
        {"tiff grey", Format::Tiff, im + "rgb.png -colorspace Gray -compress LZW out.tif", "out.tif", 3},
        {"tiff 16-bit grey", Format::Tiff, im + "rgb.png -colorspace Gray -depth 16 out.tif", "out.tif", 3, 1},
        {"tiff bilevel", Format::Tiff, im + "few.png -monochrome out.tif", "out.tif", 3},
        {"tiff CMYK", Format::Tiff, im + "rgb.png -colorspace CMYK out.tif", "out.tif", 3, 1},
        {"tiff alpha", Format::Tiff, im + "rgba.png -compress LZW out.tif", "out.tif", 4},
        {"tiff 16-bit alpha", Format::Tiff, im + "rgba.png -depth 16 out.tif", "out.tif", 4},
        {"tiff associated alpha", Format::Tiff, im + "rgba.png -define tiff:alpha=associated out.tif", "out.tif", 4, 1},
        {"tiff tiles", Format::Tiff, im + "rgb.png -define tiff:tile-geometry=16x16 out.tif", "out.tif", 3},
        {"tiff tiles with alpha", Format::Tiff, im + "rgba.png -define tiff:tile-geometry=16x16 out.tif", "out.tif", 4, 1},
        {"tiff rows bottom up", Format::Tiff, im + "rgb.png -orient BottomLeft out.tif", "out.tif", 3},
        {"tiff multi-page, first page", Format::Tiff, im + "rgb.png rgb2.png out.tif", "out.tif", 3},

        {"tga 24-bit", Format::Tga, im + "rgb.png -compress None out.tga", "out.tga", 3},
        {"tga 24-bit run-length", Format::Tga, im + "rgb.png -compress RLE out.tga", "out.tga", 3},
        {"tga 32-bit", Format::Tga, im + "rgba.png out.tga", "out.tga", 4},
        {"tga 32-bit run-length", Format::Tga, im + "rgba.png -compress RLE out.tga", "out.tga", 4},
        {"tga colour-mapped", Format::Tga, im + "few.png -type Palette out.tga", "out.tga", 3},
        {"tga colour-mapped run-length", Format::Tga, im + "few.png -type Palette -compress RLE out.tga", "out.tga", 3},
        {"tga grey", Format::Tga, im + "rgb.png -type Grayscale out.tga", "out.tga", 3},
        {"tga grey run-length", Format::Tga, im + "rgb.png -type Grayscale -compress RLE out.tga", "out.tga", 3},
        {"tga rows from the top", Format::Tga, im + "rgb.png -orient TopLeft out.tga", "out.tga", 3},
        {"tga 16-bit with alpha bit", Format::Tga, "cp sixteen.tga out.tga", "out.tga", 4},
        {"tga right to left from the top", Format::Tga, "cp mirrored.tga out.tga", "out.tga", 3},

        {"avif lossy", Format::Avif, "avifenc -j 1 -s 8 --min 10 --max 20 rgb.png out.avif >/dev/null", "out.avif", 3, 0,
         AvifReference},
        {"avif 10-bit", Format::Avif, "avifenc -j 1 -s 8 -d 10 rgb.png out.avif >/dev/null", "out.avif", 3, 0,
         AvifReference},
        {"avif lossless", Format::Avif, "avifenc -j 1 -s 8 --lossless rgb.png out.avif >/dev/null", "out.avif", 3, 0,
         "convert -quiet rgb.png -depth 8 rgba:ref.rgba"},
        {"avif with alpha", Format::Avif, "avifenc -j 1 -s 8 --min 0 --max 0 --minalpha 0 --maxalpha 0 rgba.png out.avif >/dev/null",
         "out.avif", 4, 0, AvifReference},
    };
}

bool CommandWorks(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

class ReferencePixels : public ::testing::TestWithParam<Variant> {};

TEST_P(ReferencePixels, MatchTheReferenceDecoder) {
    const Variant& v = GetParam();
    if (!CommandWorks("convert -version")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const testing_support::TempFolder folder;
    folder.Write("rgb.png", Png(ColourfulSamples(0, false), 2));
    folder.Write("rgb2.png", Png(ColourfulSamples(90, false), 2));
    folder.Write("rgba.png", Png(ColourfulSamples(0, true), 6));
    folder.Write("few.png", Png(FewColourSamples(false), 6));
    folder.Write("few_alpha.png", Png(FewColourSamples(true), 6));
    folder.Write("sixteen.tga", HandMadeTga(true, false));
    folder.Write("mirrored.tga", HandMadeTga(false, true));
    const std::string inFolder = "cd '" + folder.path().string() + "' && ";
    if (!CommandWorks(inFolder + v.make)) GTEST_SKIP() << "no writer here for " << v.label << ": " << v.make;
    const std::string reference = v.reference.empty() ? "convert -quiet " + v.file + "[0] -auto-orient -depth 8 rgba:ref.rgba" : v.reference;
    if (!CommandWorks(inFolder + reference)) GTEST_SKIP() << "no reference decoder here for " << v.label << ": " << reference;

    const auto file = testing_support::ReadBytes(folder / v.file);
    const auto expected = testing_support::ReadBytes(folder / "ref.rgba");
    EXPECT_EQ(codec::RecognisePicture(file), v.format);
    const gfx::Image image = test_pictures::DecodedPicture(file);
    ASSERT_EQ(image.width(), Width);
    ASSERT_EQ(image.height(), Height);
    EXPECT_EQ(image.channels(), v.channels);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(Width) * Height * 4);

    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const std::uint8_t* ours = image.pixel(x, y);
            const unsigned char* theirs = expected.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
            const int ourAlpha = image.channels() == 4 ? ours[3] : 255;
            int difference = std::abs(ourAlpha - theirs[3]);
            // The colour of a fully transparent pixel is never seen.
            if (theirs[3] != 0)
                for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(ours[c] - theirs[c]));
            if (difference > worst) worst = difference, worstX = x, worstY = y;
        }
    EXPECT_LE(worst, v.tolerance) << "worst at " << worstX << "," << worstY;
}

INSTANTIATE_TEST_SUITE_P(Files, ReferencePixels, ::testing::ValuesIn(Variants()),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.label))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
