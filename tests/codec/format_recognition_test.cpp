// Which decoder a file goes to, and what each of the later formats says when it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decode_refusal.h"
#include "decoded_picture.h"
#include "support/temp_folder.h"

namespace {

using test_pictures::Bytes;
using Format = codec::PictureFormat;

Bytes Seed(const std::string& name) {
    return testing_support::ReadBytes(std::string(STAMPELLO_PICTURE_SEEDS) + "/" + name);
}

Bytes Joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A JPEG whose first segment after the start marker is an Exif segment holding a TIFF.
Bytes JpegWithExifTiff() {
    const Bytes jpeg = test_pictures::EncodeJpeg(8, 8, test_pictures::JpegColours::Rgb, Bytes(8 * 8 * 3, 120));
    const Bytes tiff = Seed("lzw.tif");
    Bytes segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// An "ftyp" box of 536 bytes naming "avif", whose first 18 bytes also read as the header of
// a 1 × 1 true-colour TGA that fits in the file.
Bytes AvifBoxThatReadsAsTga() {
    Bytes box = {0, 0, 2, 0x18, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f', 1, 0, 1, 0, 24, 0};
    box.resize(0x218, 0);
    return box;
}

struct RecognitionCase {
    const char* label;
    Bytes bytes;
    Format format;
};

TEST(Recognition, EachFileGoesToTheEarliestFormatWhoseSignatureItCarries) {
    std::vector<RecognitionCase> cases = {
        {"a GIF after a PNG's end", Joined(test_pictures::EncodePng({1, 1, 2, 8, false, {1, 2, 3}, {}, {}}), Seed("transparent.gif")),
         Format::Png},
        {"a TIFF in a JPEG's Exif segment", JpegWithExifTiff(), Format::Jpeg},
        {"a WebP after a BMP's pixels", Joined(test_pictures::EncodeBmp({40, 1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}}), Seed("lossless.webp")),
         Format::Bmp},
        {"an AVIF box that also reads as a TGA header", AvifBoxThatReadsAsTga(), Format::Avif},
        {"a TGA whose data holds a GIF signature",
         test_pictures::EncodeTga({2, 2, 1, 24, 0, 0, 0, {}, {'G', 'I', 'F', '8', '9', 'a'}}), Format::Tga},
    };
    // The four formats read first keep every sample picture.
    for (auto& [name, bytes] : test_pictures::SeedPictures()) {
        const std::string extension = std::filesystem::path(name).extension().string();
        const Format format = extension == ".png" ? Format::Png : extension == ".jpg" ? Format::Jpeg
                              : extension == ".bmp" ? Format::Bmp : Format::Ico;
        cases.push_back({"sample picture", bytes, format});
    }
    for (const RecognitionCase& c : cases) EXPECT_EQ(codec::RecognisePicture(c.bytes), c.format) << c.label;

    // The earlier decoder decides, whatever follows: the PNG, the JPEG and the BMP load.
    EXPECT_EQ(test_pictures::DecodedPicture(cases[0].bytes).width(), 1);
    EXPECT_EQ(test_pictures::DecodedPicture(cases[1].bytes).width(), 8);
    EXPECT_EQ(test_pictures::DecodedPicture(cases[2].bytes).width(), 1);
}

// Every small sample file of each later format loads whole, and every prefix of it either fails
// with a reason or (where the missing part holds nothing shown) keeps the picture's size.
TEST(Recognition, EverySeedOfTheLaterFormatsLoadsAndEveryCutFailsCleanly) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STAMPELLO_PICTURE_SEEDS)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".webp" && extension != ".gif" && extension != ".tif" && extension != ".tga" && extension != ".avif")
            continue;
        // The small hostile files claim large pictures; the fuzzing replay reads them.
        if (entry.path().filename().string().starts_with("hostile_")) continue;
        ++files;
        const Bytes bytes = testing_support::ReadBytes(entry.path().string());
        const gfx::Image whole = test_pictures::DecodedPicture(bytes);
        EXPECT_EQ(whole.width(), 8) << entry.path();
        EXPECT_EQ(whole.height(), 6) << entry.path();
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const codec::Decoded cut = codec::DecodePicture(std::span(bytes.data(), length));
            if (!cut) {
                // A refusal names what it found damaged, or the size that is too large.
                const codec::DecodeError& error = cut.error();
                EXPECT_TRUE(error.kind == codec::DecodeError::Kind::NotAPicture ||
                            error.kind == codec::DecodeError::Kind::TooLarge || !error.where.empty())
                    << entry.path() << " cut at " << length;
                continue;
            }
            EXPECT_EQ(cut.value().width(), whole.width()) << entry.path() << " cut at " << length;
            EXPECT_EQ(cut.value().height(), whole.height()) << entry.path() << " cut at " << length;
        }
    }
    EXPECT_GE(files, 5);
}

// The first bytes of a seed file, cut short there.
Bytes SeedCutTo(const std::string& name, std::size_t length) {
    Bytes bytes = Seed(name);
    bytes.resize(std::min(bytes.size(), length));
    return bytes;
}

// A seed AVIF whose container states another size (its "ispe" property).
Bytes AvifClaimingSize(std::uint32_t width, std::uint32_t height) {
    Bytes avif = Seed("small.avif");
    for (std::size_t i = 0; i + 16 <= avif.size(); ++i) {
        if (avif[i] != 'i' || avif[i + 1] != 's' || avif[i + 2] != 'p' || avif[i + 3] != 'e') continue;
        for (int b = 0; b < 4; ++b) {
            avif[i + 8 + b] = static_cast<std::uint8_t>(width >> (24 - 8 * b));
            avif[i + 12 + b] = static_cast<std::uint8_t>(height >> (24 - 8 * b));
        }
        break;
    }
    return avif;
}

// A lossless WebP header (no pixel data) of the given size, up to 16384 a side.
Bytes WebpClaimingSize(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t bits = (width - 1) | (height - 1) << 14;
    Bytes chunk = {'V', 'P', '8', 'L', 21, 0, 0, 0, 0x2F};
    for (int b = 0; b < 4; ++b) chunk.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
    chunk.resize(chunk.size() + 16, 0);
    chunk.push_back(0);  // the chunk's odd length padded
    Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    riff.insert(riff.end(), chunk.begin(), chunk.end());
    const std::uint32_t size = static_cast<std::uint32_t>(riff.size() - 8);
    for (int b = 0; b < 4; ++b) riff[4 + b] = static_cast<std::uint8_t>(size >> (8 * b));
    return riff;
}

// An animated WebP's extended header stating a canvas of the given size, and nothing else.
Bytes WebpAnimationClaimingSize(std::uint32_t width, std::uint32_t height) {
    Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0x02, 0, 0, 0};
    for (int b = 0; b < 3; ++b) riff.push_back(static_cast<std::uint8_t>((width - 1) >> (8 * b)));
    for (int b = 0; b < 3; ++b) riff.push_back(static_cast<std::uint8_t>((height - 1) >> (8 * b)));
    const Bytes animation = {'A', 'N', 'I', 'M', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    riff.insert(riff.end(), animation.begin(), animation.end());
    const std::uint32_t size = static_cast<std::uint32_t>(riff.size() - 8);
    for (int b = 0; b < 4; ++b) riff[4 + b] = static_cast<std::uint8_t>(size >> (8 * b));
    return riff;
}

// A TIFF of 8-bit RGB, uncompressed unless `compression` says otherwise.
Bytes Tiff(std::uint32_t width, std::uint32_t height, const Bytes& pixels, std::uint32_t compression = 1,
           std::uint32_t photometric = 2) {
    return test_pictures::EncodeTiff({{256, width}, {257, height}, {258, 8}, {259, compression}, {262, photometric},
                                      {277, photometric == 2 ? 3u : 1u}, {278, height}},
                                     pixels);
}

using Kind = codec::DecodeError::Kind;
using Limit = codec::DecodeError::Limit;
using codectest::Damaged;
using codectest::NotAPicture;
using codectest::TooLarge;
using codectest::Unsupported;

struct RefusalCase {
    const char* label;
    Bytes bytes;
    codec::DecodeError reason;
};


class LaterFormatRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LaterFormatRefused, GivesNoPictureAndSaysWhy) {
    codectest::ExpectRefused(GetParam().bytes, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LaterFormatRefused,
    ::testing::Values(
        RefusalCase{"webpOverPixelCap", WebpClaimingSize(16384, 16384), TooLarge(16384, 16384, Limit::Pixels)},
        RefusalCase{"webpAnimationOverSideCap", WebpAnimationClaimingSize(20000, 1), TooLarge(20000, 1, Limit::Side)},
        RefusalCase{"webpAnimationWithoutFrames", WebpAnimationClaimingSize(8, 8), Damaged("WebP animation")},
        RefusalCase{"webpCutInImageData", SeedCutTo("lossy_alpha.webp", 100), Damaged("WebP image data, cut short")},
        RefusalCase{"webpCutInHeader", SeedCutTo("lossless.webp", 14), Damaged("WebP header, cut short")},
        RefusalCase{"gifScreenOverSideCap", test_pictures::EncodeTinyGif(20000, 1, 1, 1, true),
                    TooLarge(20000, 1, Limit::Side)},
        RefusalCase{"gifImageOverPixelCap", test_pictures::EncodeTinyGif(1, 1, 16384, 16384, true),
                    TooLarge(16384, 16384, Limit::Pixels)},
        RefusalCase{"gifImageOfNoSize", test_pictures::EncodeTinyGif(1, 1, 0, 1, true), Damaged("GIF image descriptor")},
        RefusalCase{"gifWithoutColourTable", test_pictures::EncodeTinyGif(1, 1, 1, 1, false),
                    Damaged("GIF colour table, missing")},
        RefusalCase{"gifWithoutImage", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, Damaged("GIF file, no image")},
        RefusalCase{"gifCutInImageData", SeedCutTo("transparent.gif", 90), Damaged("GIF image data, cut short")},
        RefusalCase{"gifCutInScreenDescriptor", SeedCutTo("transparent.gif", 9), Damaged("GIF screen descriptor, cut short")},
        RefusalCase{"tiffOverSideCap", Tiff(70000, 1, Bytes(3, 0)), TooLarge(70000, 1, Limit::Side)},
        RefusalCase{"tiffOverPixelCap", Tiff(16384, 16384, Bytes(3, 0)), TooLarge(16384, 16384, Limit::Pixels)},
        RefusalCase{"tiffCompressionNotBuiltIn", Tiff(1, 1, Bytes(3, 0), 34712), Unsupported("TIFF compression 34712")},
        RefusalCase{"tiffTransparencyMask", Tiff(1, 1, Bytes(3, 0), 1, 4),
                    Unsupported("TIFF pictures of transparency mask in 8-bit samples")},
        RefusalCase{"tiffStripShorterThanItsRows", Tiff(4, 4, Bytes(12, 0)), Damaged("TIFF image data, cut short")},
        RefusalCase{"tiffEmptyDirectory", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0}, Damaged("TIFF directory")},
        RefusalCase{"tiffDirectoryPastTheEnd", Bytes{'M', 'M', 0, 42, 0, 0, 1, 0}, Damaged("TIFF directory, cut short")},
        RefusalCase{"tgaOverSideCap", test_pictures::EncodeTga({10, 16385, 1, 24, 0, 0, 0, {}, Bytes(129 * 4, 0xFF)}),
                    TooLarge(16385, 1, Limit::Side)},
        RefusalCase{"tgaRunLengthCutShort", test_pictures::EncodeTga({10, 4, 4, 24, 0, 0, 0, {}, {0x0F, 1, 2, 3, 4, 5, 6}}),
                    Damaged("TGA run-length pixel data, cut short")},
        RefusalCase{"avifOverSideCap", AvifClaimingSize(20000, 8), TooLarge(20000, 8, Limit::Side)},
        RefusalCase{"avifOverPixelCap", AvifClaimingSize(16384, 16384), TooLarge(16384, 16384, Limit::Pixels)},
        RefusalCase{"avifCut", SeedCutTo("small.avif", 200), Damaged("AVIF container, cut short")},
        RefusalCase{"avifBoxOnly", AvifBoxThatReadsAsTga(), Damaged("AVIF container, cut short")}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

}  // namespace
