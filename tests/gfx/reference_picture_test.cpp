// The comparison behind the text references: a changed reference fails, and the picture drawn
// and the difference are written where the message says.
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>

#include "support/temp_folder.h"

namespace {

gfx::Image Stripes() {
    gfx::Image image(6, 4, 3);
    // Bytes i × 37 wrap modulo 256, so neighbouring bytes differ.
    for (std::size_t i = 0; i < image.stride() * 4; ++i) image.data()[i] = static_cast<std::uint8_t>(i * 37);
    return image;
}

TEST(ReferencePicture, AChangedPixelFailsWithTheDifferenceWritten) {
    testing_support::TempFolder folder;
    const auto reference = folder.path() / "stripes.png";
    gfx::Image drawn = Stripes();
    // With the variable set, the comparison writes the reference and matches; after unsetting, it
    // compares against the written file.
    setenv("STAMPELLO_UPDATE_REFERENCES", "1", 1);
    ASSERT_TRUE(testing_support::CompareWithReference(drawn, reference, folder.path() / "failures").matches);
    unsetenv("STAMPELLO_UPDATE_REFERENCES");
    EXPECT_TRUE(testing_support::CompareWithReference(drawn, reference, folder.path() / "failures").matches);

    // One step of rounding, as FreeType's coverage differs between architectures, still matches.
    std::uint8_t& channel = drawn.data()[drawn.stride() * 2 + 3 * 5 + 1];  // one channel of pixel (5, 2)
    channel ^= 1;
    EXPECT_TRUE(testing_support::CompareWithReference(drawn, reference, folder.path() / "failures").matches);

    // After the earlier ^= 1, this leaves the byte the original XOR 2, two steps away.
    channel ^= 3;  // two steps from the reference
    const auto comparison = testing_support::CompareWithReference(drawn, reference, folder.path() / "failures");
    EXPECT_FALSE(comparison.matches);
    EXPECT_NE(comparison.message.find("1 pixels differ"), std::string::npos) << comparison.message;
    const auto difference = folder.path() / "failures" / "stripes.difference.png";
    EXPECT_NE(comparison.message.find(difference.string()), std::string::npos) << comparison.message;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "failures" / "stripes.actual.png"));

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, difference.c_str()), 0);
    // libpng's simplified API reads the difference picture back as plain RGB.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr), 0);
    const auto at = [&](int x, int y) { return pixels.data() + (y * 6 + x) * 3; };
    // The changed pixel is marked pure red.
    EXPECT_EQ(at(5, 2)[0], 255);
    EXPECT_EQ(at(5, 2)[1], 0);
    EXPECT_NE(at(4, 2)[0], 255);  // unchanged pixels are dim
}

TEST(ReferencePicture, AMissingReferenceSaysHowToDrawIt) {
    testing_support::TempFolder folder;
    const auto comparison =
        testing_support::CompareWithReference(Stripes(), folder.path() / "absent.png", folder.path() / "failures");
    EXPECT_FALSE(comparison.matches);
    // The message for an absent reference names the script that draws references.
    EXPECT_NE(comparison.message.find("scripts/update-references"), std::string::npos) << comparison.message;
}

}  // namespace
