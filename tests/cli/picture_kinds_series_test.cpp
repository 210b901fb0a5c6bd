// A series made from a WebP picture is the series made from the same pixels as PNG: the
// format a picture comes in changes nothing after it is decoded.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_main.h"
#include "codec/decode_picture.h"
#include "series_files.h"
#include "support/temp_folder.h"

namespace {

using clitest::FilesStartingWith;

// The pixels of the PNG at `png`, written losslessly as WebP to `webp`.
void WriteSamePixelsAsWebp(const std::string& png, const std::string& webp) {
    const auto bytes = testing_support::ReadBytes(png);
    const codec::Decoded decoded = codec::DecodePicture(bytes);
    ASSERT_TRUE(decoded.ok());
    const gfx::Image& image = decoded.value();
    ASSERT_EQ(image.channels(), 3);
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeLosslessRGB(image.data(), image.width(), image.height(), static_cast<int>(image.stride()), &encoded);
    ASSERT_GT(size, 0u);
    const std::vector<std::uint8_t> webpBytes(encoded, encoded + size);
    WebPFree(encoded);
    std::ofstream(webp, std::ios::binary)
        .write(reinterpret_cast<const char*>(webpBytes.data()), static_cast<std::streamsize>(webpBytes.size()));
}

TEST(PictureKinds, AWebpPictureGivesTheSeriesOfTheSamePixelsAsPng) {
    const testing_support::TempFolder folder;
    const std::string png = folder / "ramp.png";
    const std::string webp = folder / "still.webp";
    clitest::WriteRampPicture(png, 96, 54);
    WriteSamePixelsAsWebp(png, webp);
    ASSERT_EQ(codec::RecognisePicture(testing_support::ReadBytes(webp)), codec::PictureFormat::Webp);

    std::ostringstream out, err;
    const std::vector<std::string> args = {"--create", png, webp, "--range", "7-9", "--format", "png", "--allow-cut"};
    ASSERT_EQ(cli::RunCommandLine(args, out, err, {}), 0) << err.str();
    const auto fromPng = FilesStartingWith(folder.path(), "ramp.");
    const auto fromWebp = FilesStartingWith(folder.path(), "still.");
    ASSERT_EQ(fromPng.size(), 5u);  // the picture, three numbers and the last text
    ASSERT_EQ(fromWebp.size(), 5u);
    for (const char* suffix : {"00007.png", "00008.png", "00009.png", "End.png"}) {
        ASSERT_TRUE(fromPng.count(std::string("ramp.") + suffix)) << suffix;
        EXPECT_EQ(fromWebp.at(std::string("still.") + suffix), fromPng.at(std::string("ramp.") + suffix)) << suffix;
    }
}

}  // namespace
