/*
 * Compares a drawn image with a reference PNG through libpng's simplified png_image interface.
 * CompareWithReference either rewrites the reference, when STAMPELLO_UPDATE_REFERENCES is set, or
 * reads it in the drawn image's own channel count and counts the pixels WithinAStep rejects. On a
 * mismatch it writes the drawn image and, when the sizes agree, a difference picture from
 * Difference into the failures folder, and names them in its message. WritePicture and ReadPicture
 * each start from a zeroed png_image carrying PNG_IMAGE_VERSION.
 */
#include "support/reference_picture.h"

#include <png.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Any channel count other than 4 is written and read as 3-byte RGB.
std::uint32_t FormatFor(int channels) { return channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB; }

bool WritePicture(const gfx::Image& image, const fs::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = FormatFor(image.channels());
    // With 8-bit samples a row stride counted in components equals the image's stride in bytes; a
    // nonzero result means the file was written.
    const bool written = png_image_write_to_file(&png, path.c_str(), 0, image.data(),
                                                 static_cast<png_int_32>(image.stride()), nullptr) != 0;
    png_image_free(&png);
    return written;
}

std::optional<gfx::Image> ReadPicture(const fs::path& path, int channels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // The header read fills in width and height; the format is set only afterwards, so finish_read
    // converts whatever the file holds into the RGB or RGBA layout of the image made here.
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    png.format = FormatFor(channels);
    gfx::Image image(static_cast<int>(png.width), static_cast<int>(png.height), channels);
    if (png_image_finish_read(&png, nullptr, image.data(), static_cast<png_int_32>(image.stride()), nullptr) == 0) {
        // On failure libpng's state is released before giving up.
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// FreeType's rasterizer rounds coverage by its own 32- or 64-bit arithmetic, so one glyph edge
// may differ by one step from one architecture to the next; a moved or changed glyph differs
// by far more.
bool WithinAStep(const std::uint8_t* expected, const std::uint8_t* actual, int channels) {
    // The bytes are promoted to int, so the difference cannot wrap: 200 against 199 passes, 10
    // against 12 fails. With 4 channels alpha is compared as well.
    for (int c = 0; c < channels; ++c)
        if (std::abs(expected[c] - actual[c]) > 1) return false;
    return true;
}

// Expects both images to have the same size, which the only caller checks; the result always has 3
// channels.
gfx::Image Difference(const gfx::Image& expected, const gfx::Image& actual) {
    gfx::Image picture(expected.width(), expected.height(), 3);
    const int channels = expected.channels();
    for (int y = 0; y < expected.height(); ++y) {
        const std::uint8_t* e = expected.data() + static_cast<std::size_t>(y) * expected.stride();
        const std::uint8_t* a = actual.data() + static_cast<std::size_t>(y) * actual.stride();
        std::uint8_t* out = picture.data() + static_cast<std::size_t>(y) * picture.stride();
        for (int x = 0; x < expected.width(); ++x) {
            const bool same = WithinAStep(e + x * channels, a + x * channels, channels);
            // The sum of red, green and blue over 12 is a quarter of their mean, so white becomes
            // 765 / 12 = 63, a dim grey under the red of differing pixels.
            const auto grey = static_cast<std::uint8_t>((e[x * channels] + e[x * channels + 1] + e[x * channels + 2]) / 12);
            out[3 * x] = same ? grey : 255;
            out[3 * x + 1] = same ? grey : 0;
            out[3 * x + 2] = same ? grey : 0;
        }
    }
    return picture;
}

}  // namespace

ReferenceComparison CompareWithReference(const gfx::Image& actual, const fs::path& reference,
                                         const fs::path& failures) {
    // In update mode nothing is compared: the drawn image becomes the reference and counts as a
    // match unless writing fails.
    if (std::getenv("STAMPELLO_UPDATE_REFERENCES") != nullptr) {
        if (!WritePicture(actual, reference)) return {false, "cannot write the reference " + reference.string()};
        return {true, {}};
    }
    // Read in the drawn image's channel count so both images share one pixel layout.
    const std::optional<gfx::Image> expected = ReadPicture(reference, actual.channels());
    if (!expected)
        return {false, "no readable reference picture " + reference.string() +
                           " (scripts/update-references draws the references anew)"};

    std::string what;
    if (expected->width() != actual.width() || expected->height() != actual.height()) {
        what = "the size is " + std::to_string(actual.width()) + " × " + std::to_string(actual.height()) +
               ", the reference's " + std::to_string(expected->width()) + " × " + std::to_string(expected->height());
    } else {
        std::size_t differing = 0;
        const int channels = actual.channels();
        // Every pixel is counted rather than stopping at the first, so the message can say how
        // many differ.
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (!WithinAStep(expected->data() + static_cast<std::size_t>(y) * expected->stride() + x * channels,
                                 actual.data() + static_cast<std::size_t>(y) * actual.stride() + x * channels,
                                 channels))
                    ++differing;
        if (differing == 0) return {true, {}};
        what = std::to_string(differing) + " pixels differ by more than one step";
    }

    fs::create_directories(failures);
    const std::string stem = reference.stem().string();
    const fs::path actualPath = failures / (stem + ".actual.png");
    const fs::path differencePath = failures / (stem + ".difference.png");
    WritePicture(actual, actualPath);
    // A difference picture is made only for equal sizes, since Difference walks both images by the
    // reference's width and height.
    const bool sameSize = expected->width() == actual.width() && expected->height() == actual.height();
    if (sameSize) WritePicture(Difference(*expected, actual), differencePath);
    return {false, reference.string() + ": " + what + "; drawn: " + actualPath.string() +
                       (sameSize ? "; difference: " + differencePath.string() : std::string())};
}

}  // namespace testing_support
