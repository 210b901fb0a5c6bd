/*
 * Checks two things: that WritePng produces the same bytes as libpng set to deflate level 9 and
 * filter None, and that PngPrefix works. A PngPrefix compresses the leading rows that many
 * pictures share, optionally keeps states at chosen row counts, and can be cancelled by a stop
 * callback. error() reports EINVAL or ECANCELED from construction. Finish appends the remaining
 * rows and must give the same file as a whole encode. When Finish fails inside WriteOutputFile, no
 * file is left in the folder. A second group reads the plain writer's output back chunk by chunk.
 */
#include "codec/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <random>
#include <thread>
#include <vector>

#include "base/result.h"
#include "codec/png_prefix_encoder.h"
#include "support/png_inspect.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ParsePng;
using testing_support::ReadBytes;
using testing_support::SplitRgbRows;
using testing_support::TempFolder;

// Fills stride × height bytes of incompressible noise; the seed fixes the pixels, so equal seeds
// give equal images.
gfx::Image RandomImage(int width, int height, unsigned seed) {
    gfx::Image image(width, height, 3);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < image.stride() * static_cast<std::size_t>(height); ++i)
        image.data()[i] = static_cast<std::uint8_t>(random());
    return image;
}

// Soft gradients and waves: compresses well, so small pictures fit one IDAT chunk.
gfx::Image SmoothImage(int width, int height) {
    gfx::Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixel(x, y)[c] = static_cast<std::uint8_t>(
                    128 + 100 * std::sin(0.013 * x * (c + 1) + 0.021 * y) * std::cos(0.007 * (x + y)));
    return image;
}

// The file libpng 1.6 writes with our settings: level 9, filter None on every row.
std::vector<unsigned char> LibpngFile(const gfx::Image& rgb) {
    // Callbacks for png_set_write_fn: Append adds libpng's output to the vector passed as the io
    // pointer, and Flush has nothing to flush in memory.
    struct Output {
        static void Append(png_structp png, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
            bytes->insert(bytes->end(), data, data + size);
        }
        static void Flush(png_structp) {}
    };
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps back here on any error; the empty result is caught by the ASSERT in the
    // test.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, Output::Append, Output::Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width()), static_cast<png_uint_32>(rgb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Filter None on every row and level 9 are the settings the writer under test must reproduce.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<unsigned char> OurFile(const gfx::Image& rgb) {
    TempFolder folder;
    const std::string path = folder / "out.png";
    // On a write error this returns empty, so the byte comparison fails instead of reading a file
    // that is not there.
    if (codec::WritePng(rgb, path)) return {};
    return ReadBytes(path);
}

struct Size {
    const char* label;
    int width;
    int height;
};

class PngWriterMatchesLibpng : public ::testing::TestWithParam<Size> {};

// Byte for byte, for noise (many IDAT chunks) and for smooth pictures (few): the
// header, the zlib window libpng picks for small pictures, the chunk sizes, the CRCs.
TEST_P(PngWriterMatchesLibpng, SameBytes) {
    const Size size = GetParam();
    // Both noise and a smooth picture are tried at each size, because they give very different
    // numbers of IDAT chunks and compressed lengths.
    for (const gfx::Image& image : {RandomImage(size.width, size.height, 5), SmoothImage(size.width, size.height)}) {
        const std::vector<unsigned char> expected = LibpngFile(image);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(OurFile(image) == expected) << size.width << " × " << size.height;
    }
}

// The raw stream is height × (3 × width + 1) bytes. 8×10 gives 250, under 256. 85×32 gives 8192.
// 85×64 gives 16384 exactly, and 91×60 gives 16440, just over. A 2800-wide row alone is 8401
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PngWriterMatchesLibpng,
    ::testing::Values(Size{"OnePixel", 1, 1}, Size{"OddSmall", 3, 2}, Size{"SmallestWindowEdge", 8, 10},
                      Size{"HalfWindowEdge", 85, 32}, Size{"SixteenKilobytes", 85, 64},
                      Size{"JustOverSixteenKilobytes", 91, 60},
                      Size{"Square64", 64, 64}, Size{"Thumbnail", 640, 360}, Size{"RowsLongerThanAChunk", 2800, 9},
                      Size{"FullHd", 1920, 1080}),
    [](const auto& info) { return std::string(info.param.label); });

// A file finished from shared rows is the file of the whole picture, wherever the
// shared rows end: none, one, across chunk boundaries, all but one, all.
TEST(PngPrefix, FinishesTheSameFileAsAWholeEncode) {
    // The 2×3 picture covers the tiniest case; with height 3, height / 2 is 1, so the 1-row case
    // runs twice.
    for (const gfx::Image& image : {RandomImage(300, 40, 9), SmoothImage(300, 40), RandomImage(2, 3, 1)}) {
        const std::vector<unsigned char> whole = OurFile(image);
        const int height = image.height();
        for (const int rows : {0, 1, height / 2, height - 1, height}) {
            const std::size_t sharedBytes = image.stride() * static_cast<std::size_t>(rows);
            const std::size_t allBytes = image.stride() * static_cast<std::size_t>(height);
            // The span holds whole rows only, so rows() must equal the requested count.
            const codec::PngPrefix prefix(image.width(), height, {image.data(), sharedBytes});
            ASSERT_EQ(prefix.error(), 0);
            ASSERT_EQ(prefix.rows(), rows);
            TempFolder folder;
            const std::string path = folder / "out.png";
            ASSERT_EQ(publish::WriteOutputFile(path, [&](publish::OutputFile& file) {
                          // Finish is given exactly the rows after the shared ones, so shared plus
                          // given make the full height.
                          return prefix.Finish({image.data() + sharedBytes, allBytes - sharedBytes}, file);
                      }), std::error_code());
            EXPECT_TRUE(ReadBytes(path) == whole) << image.width() << " × " << height << ", " << rows << " rows shared";
        }
    }
}

// A picture that shares fewer rows is finished from a state kept on the way, also one
// before any row and one on a chunk boundary; counts beyond the shared rows are left out.
TEST(PngPrefix, FinishesFromTheStatesKeptOnTheWay) {
    const gfx::Image image = RandomImage(300, 40, 5);
    const std::vector<unsigned char> whole = OurFile(image);
    const std::size_t allBytes = image.stride() * 40;
    // 31 and 45 lie beyond the 30 shared rows, and -1 is negative; the test expects these three to
    // be dropped rather than to fail construction.
    const int kept[] = {0, 9, 10, 29, 30, 31, -1, 45};
    // The empty fourth argument supplies no stop callback.
    const codec::PngPrefix prefix(300, 40, {image.data(), image.stride() * 30}, {}, kept);
    ASSERT_EQ(prefix.error(), 0);
    EXPECT_EQ(prefix.rows(), 30);
    // Each kept count, including 0 and the final 30, must finish a file identical to a whole
    // encode.
    for (const int from : {0, 9, 10, 29, 30}) {
        TempFolder folder;
        const std::size_t sharedBytes = image.stride() * static_cast<std::size_t>(from);
        ASSERT_EQ(publish::WriteOutputFile(folder / "out.png", [&](publish::OutputFile& file) {
                      return prefix.Finish(from, {image.data() + sharedBytes, allBytes - sharedBytes}, file);
                  }), std::error_code()) << from;
        EXPECT_TRUE(ReadBytes(folder / "out.png") == whole) << "from " << from;
    }
    // 20 was never kept, 31 and 45 were beyond the shared rows, and -1 is invalid, so Finish must
    // return EINVAL for each.
    for (const int from : {20, 31, 45, -1}) {
        TempFolder folder;
        // The clamp keeps the pointer inside the image for -1 and 45, even though those calls are
        // refused.
        const std::size_t sharedBytes = image.stride() * static_cast<std::size_t>(std::clamp(from, 0, 40));
        EXPECT_EQ(publish::WriteOutputFile(folder / "x.png", [&](publish::OutputFile& file) {
                      return prefix.Finish(from, {image.data() + sharedBytes, allBytes - sharedBytes}, file);
                  }), base::ErrnoCode(EINVAL)) << "no state kept after " << from << " rows";
        // A refused Finish must leave no file behind.
        EXPECT_TRUE(folder.Names().empty());
    }
}

// One prefix finishes many files, also from several threads at once.
TEST(PngPrefix, FinishesManyFilesAtOnce) {
    const gfx::Image base = SmoothImage(200, 60);
    // Every picture shares only the top 30 of its 60 rows with the prefix.
    const std::size_t shared = base.stride() * 30;
    const codec::PngPrefix prefix(200, 60, {base.data(), shared});
    std::vector<gfx::Image> pictures;
    for (unsigned seed = 0; seed < 6; ++seed) {
        gfx::Image picture = base;
        const gfx::Image noise = RandomImage(200, 30, seed);
        // Overwrites rows 30..59 with different noise for each seed, so the finished files differ
        // only after the shared rows.
        std::copy(noise.data(), noise.data() + noise.stride() * 30, picture.data() + shared);
        pictures.push_back(std::move(picture));
    }
    TempFolder folder;
    std::vector<std::error_code> results(pictures.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // i is captured by value, and each thread writes only its own results element; the const
        // prefix is shared by all threads.
        threads.emplace_back([&, i] {
            results[i] = publish::WriteOutputFile(folder / (std::to_string(i) + ".png"), [&](publish::OutputFile& file) {
                return prefix.Finish({pictures[i].data() + shared, pictures[i].stride() * 30}, file);
            });
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(results[i], std::error_code());
        // Each threaded result must match a whole encode of the same picture.
        EXPECT_TRUE(ReadBytes(folder / (std::to_string(i) + ".png")) == OurFile(pictures[i])) << i;
    }
}

// Compressing the shared rows is abandoned on a stop; the prefix then finishes no file.
TEST(PngPrefix, MakingIsAbandonedOnAStop) {
    const gfx::Image image = RandomImage(300, 40, 9);
    int asked = 0;
    // The callback asks for a stop on its fifth call, and asked == 5 shows it was not called again
    // after that.
    const codec::PngPrefix prefix(300, 40, {image.data(), image.stride() * 40}, [&] { return ++asked == 5; });
    EXPECT_EQ(prefix.error(), ECANCELED);
    EXPECT_EQ(asked, 5);
    TempFolder folder;
    EXPECT_EQ(publish::WriteOutputFile(folder / "x.png", [&](publish::OutputFile& file) { return prefix.Finish({}, file); }),
              base::ErrnoCode(ECANCELED));
    EXPECT_TRUE(folder.Names().empty());
}

// Rows that do not fit the picture are refused, not read past.
TEST(PngPrefix, RefusesRowsThatDoNotFit) {
    const gfx::Image image = SmoothImage(10, 4);
    // A row of 10 pixels is 30 bytes, so 31 bytes is not a whole number of rows.
    EXPECT_EQ(codec::PngPrefix(10, 4, {image.data(), 31}).error(), EINVAL) << "not whole rows";
    // 120 bytes is 4 rows, one more than the picture's 3.
    EXPECT_EQ(codec::PngPrefix(10, 3, {image.data(), 120}).error(), EINVAL) << "more rows than the picture";
    // 60 bytes is 2 shared rows, and Finish's 90 bytes is 3 more rows: 5 in total, over the height
    // of 4, so EINVAL.
    const codec::PngPrefix prefix(10, 4, {image.data(), 60});
    TempFolder folder;
    EXPECT_EQ(publish::WriteOutputFile(folder / "x.png", [&](publish::OutputFile& file) {
                  return prefix.Finish({image.data(), 90}, file);
              }), base::ErrnoCode(EINVAL));
    EXPECT_TRUE(folder.Names().empty());
}

class PngWriterSizes : public ::testing::TestWithParam<Size> {};

// Reads the file back chunk by chunk: only IHDR, IDAT and IEND, the header as written,
// filter type None on every row, and the pixels unchanged.
TEST_P(PngWriterSizes, WritesPlainRgbWithNoFilterAndNoAncillaryChunks) {
    const Size size = GetParam();
    // The seed is derived from the size, so each size gets different noise.
    const gfx::Image image = RandomImage(size.width, size.height, static_cast<unsigned>(size.width * 131 + size.height));
    TempFolder folder;
    const std::string path = folder / "out.png";
    ASSERT_EQ(codec::WritePng(image, path), std::error_code());

    const auto png = ParsePng(ReadBytes(path));
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->chunks.size(), 3u);
    EXPECT_EQ(png->chunks.front().type, "IHDR");
    EXPECT_EQ(png->chunks.back().type, "IEND");
    // Every chunk between the first and the last must be IDAT, with no ancillary chunks.
    for (std::size_t i = 1; i + 1 < png->chunks.size(); ++i) EXPECT_EQ(png->chunks[i].type, "IDAT") << i;
    for (const auto& chunk : png->chunks) EXPECT_TRUE(chunk.crcMatches) << chunk.type;

    EXPECT_EQ(png->width, static_cast<std::uint32_t>(size.width));
    EXPECT_EQ(png->height, static_cast<std::uint32_t>(size.height));
    EXPECT_EQ(png->bitDepth, 8);
    // Colour type 2 is RGB; compression 0 is deflate; filter and interlace 0 mean the standard
    // filter method and no interlacing.
    EXPECT_EQ(png->colourType, 2);
    EXPECT_EQ(png->compression, 0);
    EXPECT_EQ(png->filter, 0);
    EXPECT_EQ(png->interlace, 0);

    const auto rows = SplitRgbRows(*png);
    // SplitRgbRows must find exactly one filter byte for each row.
    ASSERT_EQ(rows.filterBytes.size(), static_cast<std::size_t>(size.height));
    for (std::size_t y = 0; y < rows.filterBytes.size(); ++y) EXPECT_EQ(rows.filterBytes[y], 0) << "row " << y;
    // The size check catches extra trailing data that std::equal alone would not.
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
    ASSERT_EQ(codec::WritePng(RandomImage(40, 30, 7), path), std::error_code());
    const auto png = ParsePng(ReadBytes(path));
    ASSERT_TRUE(png.has_value());
    // idat holds the zlib stream: its first byte's low nibble is the method (8 = deflate), and the
    // top two bits of the second byte are FLEVEL.
    ASSERT_GE(png->idat.size(), 2u);
    EXPECT_EQ(png->idat[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ(png->idat[1] >> 6, 3) << "compression level field";
}

}  // namespace
