#include "codec/png_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/png_inspect.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ParsePng;
using testing_support::ReadBytes;
using testing_support::SplitRgbRows;
using testing_support::TempFolder;

gfx::Image RandomImage(int width, int height, unsigned seed) {
    gfx::Image image(width, height, 3);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < image.stride() * static_cast<std::size_t>(height); ++i)
        image.data()[i] = static_cast<std::uint8_t>(random());
    return image;
}

struct Size {
    const char* label;
    int width;
    int height;
};

class PngWriterSizes : public ::testing::TestWithParam<Size> {};

// Reads the file back chunk by chunk: only IHDR, IDAT and IEND, the header as written,
// filter type None on every row, and the pixels unchanged.
TEST_P(PngWriterSizes, WritesPlainRgbWithNoFilterAndNoAncillaryChunks) {
    const Size size = GetParam();
    const gfx::Image image = RandomImage(size.width, size.height, static_cast<unsigned>(size.width * 131 + size.height));
    TempFolder folder;
    const std::string path = folder / "out.png";
    ASSERT_EQ(codec::WritePng(image, path), 0);

    const auto png = ParsePng(ReadBytes(path));
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->chunks.size(), 3u);
    EXPECT_EQ(png->chunks.front().type, "IHDR");
    EXPECT_EQ(png->chunks.back().type, "IEND");
    for (std::size_t i = 1; i + 1 < png->chunks.size(); ++i) EXPECT_EQ(png->chunks[i].type, "IDAT") << i;
    for (const auto& chunk : png->chunks) EXPECT_TRUE(chunk.crcMatches) << chunk.type;

    EXPECT_EQ(png->width, static_cast<std::uint32_t>(size.width));
    EXPECT_EQ(png->height, static_cast<std::uint32_t>(size.height));
    EXPECT_EQ(png->bitDepth, 8);
    EXPECT_EQ(png->colourType, 2);
    EXPECT_EQ(png->compression, 0);
    EXPECT_EQ(png->filter, 0);
    EXPECT_EQ(png->interlace, 0);

    const auto rows = SplitRgbRows(*png);
    ASSERT_EQ(rows.filterBytes.size(), static_cast<std::size_t>(size.height));
    for (std::size_t y = 0; y < rows.filterBytes.size(); ++y) EXPECT_EQ(rows.filterBytes[y], 0) << "row " << y;
    EXPECT_TRUE(std::equal(rows.pixels.begin(), rows.pixels.end(), image.data()) &&
                rows.pixels.size() == image.stride() * static_cast<std::size_t>(size.height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngWriterSizes,
                         ::testing::Values(Size{"OnePixel", 1, 1}, Size{"OddSmall", 3, 2}, Size{"Ragged", 17, 5},
                                           Size{"OneRow", 64, 1}, Size{"OneColumn", 1, 33},
                                           Size{"SeveralIdatChunks", 200, 150}),
                         [](const auto& info) { return std::string(info.param.label); });

// zlib records its compression level in the stream header: FLEVEL 3 is "maximum".
TEST(PngWriter, DeflatesAtLevelNine) {
    TempFolder folder;
    const std::string path = folder / "out.png";
    ASSERT_EQ(codec::WritePng(RandomImage(40, 30, 7), path), 0);
    const auto png = ParsePng(ReadBytes(path));
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->idat.size(), 2u);
    EXPECT_EQ(png->idat[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ(png->idat[1] >> 6, 3) << "compression level field";
}

}  // namespace
