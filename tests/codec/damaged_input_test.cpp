/*
 * Tests that damaged or oversized picture files are refused with the right kind and place. Valid
 * files from `test_pictures` are patched: header fields are rewritten, zlib's `crc32` recomputes
 * PNG checksums so a single field is the only damage, and files are cut short. A truncation sweep
 * over the seed pictures requires every success to keep the full size. Kept crasher files from the
 * fixtures folder must each match a pinned outcome and decode the same way twice.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decode_refusal.h"

namespace {

using test_pictures::Bytes;
using test_pictures::DibLayout;
using test_pictures::EncodeBmp;
using test_pictures::EncodeIco;

// Writes four bytes, most significant first, at `at` through `at + 3`. The caller must keep that
// range inside `bytes`.
void PutBe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Writes four bytes, least significant first, as BMP and ICO headers store them.
void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A valid PNG whose header claims another size, with the header's checksum made right
// so that only the size is wrong.
Bytes PngClaimingSize(std::uint32_t width, std::uint32_t height) {
    // PNG layout: an 8-byte signature, then IHDR's length (8–11) and type (12–15), width at 16 and
    // height at 20. The 13 data bytes end at 28, and the CRC at 29 covers type and data, 17 bytes
    // from offset 12.
    Bytes png = test_pictures::EncodePng({1, 1, 2, 8, false, {1, 2, 3}, {}, {}});
    PutBe32(png, 16, width);
    PutBe32(png, 20, height);
    PutBe32(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

Bytes JpegClaimingSize(std::uint16_t width, std::uint16_t height) {
    // Searching from byte 2 skips the start marker. Only the first baseline frame header (`FF C0`)
    // is patched. The `i + 9 < size` bound keeps `i + 8` in range. If no such marker is found, the
    // JPEG comes back unchanged.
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

// Two palette entries, stored B, G, R, 0: black and white.
const std::vector<std::uint8_t> Palette2{0, 0, 0, 0, 255, 255, 255, 0};

using Kind = codec::DecodeError::Kind;
using Limit = codec::DecodeError::Limit;
using codectest::Damaged;
using codectest::NotAPicture;
using codectest::TooLarge;
using codectest::Unsupported;

// One refused file: its bytes and the `DecodeError` expected for it.
struct DamagedCase {
    const char* label;
    Bytes bytes;
    codec::DecodeError reason;
};


class Refused : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(Refused, GivesNoPictureAndSaysWhy) {
    codectest::ExpectRefused(GetParam().bytes, GetParam().reason);
}

// Takes a copy and shrinks it. Every use passes a length shorter than the file.
Bytes CutTo(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// A PNG with one byte of its image data changed, the chunk's checksum kept right (or
// not), so that the damage is met in IDAT either way.
Bytes PngWithDamagedImageData(bool checksumKept) {
    // A 4 × 4 RGB picture at 8 bits needs 4 × 4 × 3 = 48 samples. The IDAT offset of 33 is the
    // signature (8) plus IHDR (4 + 4 + 13 + 4 = 25), which assumes IDAT directly follows IHDR.
    Bytes png = test_pictures::EncodePng({4, 4, 2, 8, false, std::vector<std::uint16_t>(48, 90), {}, {}});
    const std::size_t idat = 33;  // signature and IHDR before it
    const std::uint32_t length = static_cast<std::uint32_t>(png[idat] << 24 | png[idat + 1] << 16 | png[idat + 2] << 8 | png[idat + 3]);
    // `idat + 8` skips IDAT's length and type, reaching the first compressed byte.
    png[idat + 8] ^= 0x40;  // the zlib header's first byte: no longer deflate
    // The CRC sits right after the data and covers type plus data, `length + 4` bytes from `idat +
    // 4`.
    if (checksumKept) PutBe32(png, idat + 8 + length, static_cast<std::uint32_t>(crc32(0, png.data() + idat + 4, length + 4)));
    return png;
}

Bytes BmpWithPixelOffset(std::uint32_t offset) {
    Bytes bmp = EncodeBmp({40, 1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}});
    // Bytes 10–13 of a BMP file header hold the offset of the pixel data.
    PutLe32(bmp, 10, offset);
    return bmp;
}

Bytes IcoEntryAt(std::uint32_t offset, std::uint32_t size) {
    // The DIB's height is 2 for a 1 × 1 icon, as icon DIBs count the mask rows too. The first
    // directory entry starts at byte 6, so its size is at 14 and its offset at 18.
    Bytes ico = EncodeIco({{1, 1, 24, test_pictures::EncodeDib({40, 1, 2, 24, 0, 0, {}, {}, {1, 2, 3, 0, 0, 0, 0, 0}})}});
    PutLe32(ico, 14, size);
    PutLe32(ico, 18, offset);
    return ico;
}

// `bmpMostNegativeHeight` expects 2^31 as a 64-bit value, since `INT32_MIN` has no 32-bit
// negation. 16384 is accepted as a side but 16384 × 16384 passes the pixel cap, while a 16385 side
// alone is refused. The TGA case's first four bytes match an icon header, so it is judged as an
// icon.
INSTANTIATE_TEST_SUITE_P(
    Files, Refused,
    ::testing::Values(
        DamagedCase{"empty", {}, NotAPicture()}, DamagedCase{"oneByte", {0xFF}, NotAPicture()},
        DamagedCase{"tiffLittleEndian", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0}, Damaged("TIFF directory")},
        DamagedCase{"tiffBigEndian", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0}, Damaged("TIFF directory")},
        DamagedCase{"tgaColourMappedLooksLikeAnIcon", {0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 1, 0, 1, 0, 8, 0, 0},
                    Damaged("ICO directory")},
        DamagedCase{"bmpZeroWidth", EncodeBmp({40, 0, 1, 24, 0, 0, {}, {}, {}}), Damaged("BMP header")},
        DamagedCase{"bmpZeroHeight", EncodeBmp({40, 1, 0, 24, 0, 0, {}, {}, {}}), Damaged("BMP header")},
        DamagedCase{"bmpNegativeWidth", EncodeBmp({40, -1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}}), Damaged("BMP header")},
        DamagedCase{"bmpHugeDimensions", EncodeBmp({40, 0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 0, {}, {}, {1, 2, 3, 0}}),
                    TooLarge(0x7FFFFFFF, 0x7FFFFFFF, Limit::Side)},
        DamagedCase{"bmpMostNegativeHeight", EncodeBmp({40, 1, INT32_MIN, 24, 0, 0, {}, {}, {1, 2, 3, 0}}),
                    TooLarge(1, std::int64_t{1} << 31, Limit::Side)},
        DamagedCase{"bmpOverPixelCap", EncodeBmp({40, 16384, 16384, 1, 0, 0, {}, Palette2, {0}}),
                    TooLarge(16384, 16384, Limit::Pixels)},
        DamagedCase{"bmpPixelsMissing", EncodeBmp({40, 4, 4, 24, 0, 0, {}, {}, Bytes(40, 7)}), Damaged("BMP pixel data")},
        DamagedCase{"bmpPixelOffsetPastEnd", BmpWithPixelOffset(0xFFFFFFF0), Damaged("BMP pixel data")},
        DamagedCase{"bmpOddBitCount", EncodeBmp({40, 1, 1, 7, 0, 0, {}, {}, {0, 0, 0, 0}}),
                    Unsupported("BMP pixels of 7 bits")},
        DamagedCase{"bmpEmbeddedJpeg", EncodeBmp({40, 1, 1, 0, 4, 0, {}, {}, {0xFF, 0xD8, 0xFF, 0xD9}}),
                    Unsupported("BMP compression JPEG")},
        DamagedCase{"bmpRle8WithWrongDepth", EncodeBmp({40, 1, 1, 24, 1, 0, {}, {}, {1, 0, 0, 1}}), Damaged("BMP header")},
        DamagedCase{"bmpUnknownHeaderSize", EncodeBmp({64, 1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}}),
                    Unsupported("BMP headers of 64 bytes")},
        DamagedCase{"bmpPaletteCountPastFile", EncodeBmp({40, 1, 1, 8, 0, 0xFFFFFFFF, {}, Palette2, {1, 0, 0, 0}}),
                    Damaged("BMP palette")},
        DamagedCase{"bmpBitfieldMasksMissing", Bytes(EncodeBmp({40, 1, 1, 16, 3, 0, {}, {}, {}})),
                    Damaged("BMP bitfield masks")},
        DamagedCase{"rle8EndsWithoutEndMark", EncodeBmp({40, 4, 2, 8, 1, 2, {}, Palette2, {4, 1}}),
                    Damaged("BMP RLE pixel data")},
        DamagedCase{"rle8AbsoluteRunPastData", EncodeBmp({40, 4, 2, 8, 1, 2, {}, Palette2, {0, 4, 1, 1}}),
                    Damaged("BMP RLE pixel data")},
        DamagedCase{"rle8RunPastRowEnd", EncodeBmp({40, 4, 2, 8, 1, 2, {}, Palette2, {5, 1, 0, 1}}),
                    Damaged("BMP RLE pixel data")},
        DamagedCase{"rle8AbsoluteRunPastRowEnd", EncodeBmp({40, 4, 2, 8, 1, 2, {}, Palette2, {2, 1, 0, 3, 1, 1, 1, 0, 0, 1}}),
                    Damaged("BMP RLE pixel data")},
        DamagedCase{"rle4RunPastRowEndAfterDelta", EncodeBmp({40, 4, 2, 4, 2, 2, {}, Palette2, {0, 2, 3, 0, 2, 0x11, 0, 1}}),
                    Damaged("BMP RLE pixel data")},
        DamagedCase{"rle4DeltaCutShort", EncodeBmp({40, 4, 2, 4, 2, 2, {}, Palette2, {0, 2, 1}}),
                    Damaged("BMP RLE pixel data")},
        DamagedCase{"icoNoEntries", {0, 0, 1, 0, 0, 0}, Damaged("ICO directory")},
        DamagedCase{"icoDirectoryCut", {0, 0, 1, 0, 3, 0, 16, 16, 0, 0, 1, 0, 32, 0}, Damaged("ICO directory")},
        DamagedCase{"icoEntryPastEnd", IcoEntryAt(40, 1000), Damaged("ICO directory")},
        DamagedCase{"icoEntryOffsetAndSizeWrap", IcoEntryAt(0xFFFFFFF0, 0x20), Damaged("ICO directory")},
        DamagedCase{"icoRunLengthEntry",
                    EncodeIco({{4, 4, 8, test_pictures::EncodeDib({40, 4, 8, 8, 1, 2, {}, Palette2, {0, 1}})}}),
                    Unsupported("ICO compression RLE8")},
        DamagedCase{"pngOverSideCap", PngClaimingSize(16385, 1), TooLarge(16385, 1, Limit::Side)},
        DamagedCase{"pngOverPixelCap", PngClaimingSize(16384, 16384), TooLarge(16384, 16384, Limit::Pixels)},
        DamagedCase{"pngZeroWidth", PngClaimingSize(0, 1), Damaged("PNG chunk IHDR")},
        DamagedCase{"pngSizeNotMatchingData", PngClaimingSize(3000, 3000), Damaged("PNG chunk IDAT")},
        DamagedCase{"pngImageDataDamaged", PngWithDamagedImageData(true), Damaged("PNG chunk IDAT")},
        DamagedCase{"pngImageDataChecksumWrong", PngWithDamagedImageData(false), Damaged("PNG chunk IDAT")},
        DamagedCase{"pngCutInImageData", CutTo(PngClaimingSize(1, 1), 50),
                    Damaged("PNG chunk IDAT, cut short")},
        DamagedCase{"pngCutAfterHeader", CutTo(PngClaimingSize(1, 1), 36),
                    Damaged("PNG file, cut short")},
        DamagedCase{"jpegOverSideCap", JpegClaimingSize(20000, 8), TooLarge(20000, 8, Limit::Side)},
        DamagedCase{"jpegOverLibjpegsOwnLimit", JpegClaimingSize(65535, 8), Damaged("JPEG header")},
        DamagedCase{"jpegOnlyStartMarker", {0xFF, 0xD8}, Damaged("JPEG header")},
        DamagedCase{"jpegZeroHeight", JpegClaimingSize(8, 0), Damaged("JPEG header")}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.label); });

// Every prefix of each sample file decodes safely: either no picture, or a picture of the
// full file's size (an icon cut inside its mask is still shown, opaque).
TEST(DamagedInput, EveryTruncationFailsCleanlyOrKeepsTheSize) {
    // Tries every prefix length from 0 up to one byte short of the whole file.
    for (const auto& [name, bytes] : test_pictures::SeedPictures()) {
        const codec::Decoded decodedWhole = codec::DecodePicture(bytes);
        ASSERT_TRUE(decodedWhole.ok()) << name;
        const gfx::Image& whole = decodedWhole.value();
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const codec::Decoded decodedCut = codec::DecodePicture(std::span(bytes.data(), length));
            // A refusal is an accepted outcome for a prefix; only a picture that does decode must
            // keep the full size.
            if (!decodedCut) continue;
            const gfx::Image& cut = decodedCut.value();
            EXPECT_EQ(cut.width(), whole.width()) << name << " cut at " << length;
            EXPECT_EQ(cut.height(), whole.height()) << name << " cut at " << length;
        }
    }
}

// What decoding gave, in words a test can compare: the refusal's kind and place, or the
// picture's size.
std::string Outcome(const codec::Decoded& decoded) {
    // A decoded picture is described as width x height x channels.
    if (decoded) {
        const gfx::Image& image = decoded.value();
        return std::to_string(image.width()) + " x " + std::to_string(image.height()) + " x " +
               std::to_string(image.channels());
    }
    const codec::DecodeError& error = decoded.error();
    // Indexed by the `Kind` value, so this order must follow `Kind`'s enumerators.
    static const char* const kKinds[] = {"not a picture", "damaged", "too large", "unsupported"};
    return std::string(kKinds[static_cast<int>(error.kind)]) + (error.where.empty() ? "" : ": " + error.where);
}

// Inputs that once broke a decoder, kept so they stay harmless: each gives the outcome
// pinned for it, the same bytes on a second decode (a read of memory never written would
// show as a difference), and a kept input without a pinned outcome fails.
TEST(DamagedInput, KeptCrashersDecodeSafely) {
    // Every file in the crashers folder needs an entry here, and each entry needs its file.
    const std::map<std::string, std::string> pinned = {
        {"pixel_offset_inside_header.bmp", "2 x 2 x 3"},
        {"rle8_delta_past_bottom.bmp", "4 x 4 x 3"},
    };
    const std::filesystem::path folder = std::filesystem::path(STAMPELLO_FIXTURES) / "codec" / "crashers";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the whole file as bytes.
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const codec::Decoded decoded = codec::DecodePicture(bytes);
        const auto expected = pinned.find(name);
        // The `ASSERT` stops at the first file without a pinned outcome, printing what it gave so
        // that it can be pinned.
        ASSERT_NE(expected, pinned.end()) << name << " has no pinned outcome; it gave " << Outcome(decoded);
        EXPECT_EQ(Outcome(decoded), expected->second) << name;
        const codec::Decoded again = codec::DecodePicture(bytes);
        EXPECT_EQ(Outcome(again), Outcome(decoded)) << name;
        if (decoded && again) {
            // When both decodes succeed, their pixels must match, not only their sizes.
            EXPECT_EQ(decoded.value(), again.value()) << name;
        }
        ++files;
    }
    // The count catches a pinned name whose file is missing, which the loop alone would never
    // visit.
    EXPECT_EQ(files, static_cast<int>(pinned.size())) << "every pinned input is kept";
}

}  // namespace
