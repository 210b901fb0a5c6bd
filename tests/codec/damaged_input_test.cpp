#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"

namespace {

using test_pictures::Bytes;
using test_pictures::DibLayout;
using test_pictures::EncodeBmp;
using test_pictures::EncodeIco;

void PutBe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A valid PNG whose header claims another size, with the header's checksum made right
// so that only the size is wrong.
Bytes PngClaimingSize(std::uint32_t width, std::uint32_t height) {
    Bytes png = test_pictures::EncodePng({1, 1, 2, 8, false, {1, 2, 3}, {}, {}});
    PutBe32(png, 16, width);
    PutBe32(png, 20, height);
    PutBe32(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

Bytes JpegClaimingSize(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = test_pictures::EncodeJpeg(8, 8, test_pictures::JpegColours::Rgb, Bytes(8 * 8 * 3, 100));
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

const std::vector<std::uint8_t> Palette2{0, 0, 0, 0, 255, 255, 255, 0};

struct DamagedCase {
    const char* label;
    Bytes bytes;
};

class Refused : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(Refused, GivesNoPicture) { EXPECT_TRUE(codec::DecodePicture(GetParam().bytes).empty()); }

Bytes BmpWithPixelOffset(std::uint32_t offset) {
    Bytes bmp = EncodeBmp({40, 1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}});
    PutLe32(bmp, 10, offset);
    return bmp;
}

Bytes IcoEntryAt(std::uint32_t offset, std::uint32_t size) {
    Bytes ico = EncodeIco({{1, 1, 24, test_pictures::EncodeDib({40, 1, 2, 24, 0, 0, {}, {}, {1, 2, 3, 0, 0, 0, 0, 0}})}});
    PutLe32(ico, 14, size);
    PutLe32(ico, 18, offset);
    return ico;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refused,
    ::testing::Values(
        DamagedCase{"empty", {}}, DamagedCase{"oneByte", {0xFF}},
        DamagedCase{"tiffLittleEndian", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0}},
        DamagedCase{"tiffBigEndian", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0}},
        DamagedCase{"tgaTrueColour", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3}},
        DamagedCase{"tgaRunLength", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0x80, 1, 2, 3}},
        DamagedCase{"tgaColourMappedLooksLikeAnIcon", {0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 1, 0, 1, 0, 8, 0, 0}},
        DamagedCase{"bmpZeroWidth", EncodeBmp({40, 0, 1, 24, 0, 0, {}, {}, {}})},
        DamagedCase{"bmpZeroHeight", EncodeBmp({40, 1, 0, 24, 0, 0, {}, {}, {}})},
        DamagedCase{"bmpNegativeWidth", EncodeBmp({40, -1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}})},
        DamagedCase{"bmpHugeDimensions", EncodeBmp({40, 0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 0, {}, {}, {1, 2, 3, 0}})},
        DamagedCase{"bmpMostNegativeHeight", EncodeBmp({40, 1, INT32_MIN, 24, 0, 0, {}, {}, {1, 2, 3, 0}})},
        DamagedCase{"bmpOverPixelCap", EncodeBmp({40, 16384, 16384, 1, 0, 0, {}, Palette2, {0}})},
        DamagedCase{"bmpPixelsMissing", EncodeBmp({40, 4, 4, 24, 0, 0, {}, {}, Bytes(40, 7)})},
        DamagedCase{"bmpPixelOffsetPastEnd", BmpWithPixelOffset(0xFFFFFFF0)},
        DamagedCase{"bmpOddBitCount", EncodeBmp({40, 1, 1, 7, 0, 0, {}, {}, {0, 0, 0, 0}})},
        DamagedCase{"bmpEmbeddedJpeg", EncodeBmp({40, 1, 1, 0, 4, 0, {}, {}, {0xFF, 0xD8, 0xFF, 0xD9}})},
        DamagedCase{"bmpRle8WithWrongDepth", EncodeBmp({40, 1, 1, 24, 1, 0, {}, {}, {1, 0, 0, 1}})},
        DamagedCase{"bmpUnknownHeaderSize", EncodeBmp({64, 1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}})},
        DamagedCase{"bmpPaletteCountPastFile", EncodeBmp({40, 1, 1, 8, 0, 0xFFFFFFFF, {}, Palette2, {1, 0, 0, 0}})},
        DamagedCase{"bmpBitfieldMasksMissing", Bytes(EncodeBmp({40, 1, 1, 16, 3, 0, {}, {}, {}}))},
        DamagedCase{"rle8EndsWithoutEndMark", EncodeBmp({40, 4, 2, 8, 1, 2, {}, Palette2, {4, 1}})},
        DamagedCase{"rle8AbsoluteRunPastData", EncodeBmp({40, 4, 2, 8, 1, 2, {}, Palette2, {0, 200, 1, 1}})},
        DamagedCase{"rle4DeltaCutShort", EncodeBmp({40, 4, 2, 4, 2, 2, {}, Palette2, {0, 2, 1}})},
        DamagedCase{"icoNoEntries", {0, 0, 1, 0, 0, 0}},
        DamagedCase{"icoDirectoryCut", {0, 0, 1, 0, 3, 0, 16, 16, 0, 0, 1, 0, 32, 0}},
        DamagedCase{"icoEntryPastEnd", IcoEntryAt(40, 1000)},
        DamagedCase{"icoEntryOffsetAndSizeWrap", IcoEntryAt(0xFFFFFFF0, 0x20)},
        DamagedCase{"pngOverSideCap", PngClaimingSize(16385, 1)},
        DamagedCase{"pngOverPixelCap", PngClaimingSize(16384, 16384)},
        DamagedCase{"pngZeroWidth", PngClaimingSize(0, 1)},
        DamagedCase{"pngSizeNotMatchingData", PngClaimingSize(3000, 3000)},
        DamagedCase{"jpegOverSideCap", JpegClaimingSize(65535, 8)},
        DamagedCase{"jpegOnlyStartMarker", {0xFF, 0xD8}},
        DamagedCase{"jpegZeroHeight", JpegClaimingSize(8, 0)}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.label); });

// Every prefix of each sample file decodes safely: either no picture, or a picture of the
// full file's size (an icon cut inside its mask is still shown, opaque).
TEST(DamagedInput, EveryTruncationFailsCleanlyOrKeepsTheSize) {
    for (const auto& [name, bytes] : test_pictures::SeedPictures()) {
        const gfx::Image whole = codec::DecodePicture(bytes);
        ASSERT_FALSE(whole.empty()) << name;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const gfx::Image cut = codec::DecodePicture(std::span(bytes.data(), length));
            if (cut.empty()) continue;
            EXPECT_EQ(cut.width(), whole.width()) << name << " cut at " << length;
            EXPECT_EQ(cut.height(), whole.height()) << name << " cut at " << length;
        }
    }
}

// Inputs that once broke a decoder, kept so they stay harmless.
TEST(DamagedInput, KeptCrashersDecodeSafely) {
    const std::filesystem::path folder = std::filesystem::path(STAMPELLO_FIXTURES) / "codec" / "crashers";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const gfx::Image image = codec::DecodePicture(bytes);
        EXPECT_TRUE(image.empty() || (image.width() <= 16384 && image.height() <= 16384)) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
