// What both picture writers do when they cannot finish: report the reason and leave no
// file behind, and an existing file of that name as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>

#include "base/result.h"
#include "codec/jpeg_writer.h"
#include "codec/png_writer.h"
#include "support/noise_image.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadText;
using testing_support::TempFolder;

struct Writer {
    const char* label;
    std::function<std::error_code(const gfx::Image&, publish::OutputFile&)> encode;
    unsigned char firstByte;  // of a file it wrote
};

const Writer kWriters[] = {
    {"Png", [](const gfx::Image& image, publish::OutputFile& file) { return codec::EncodePng(image, file); }, 0x89},
    {"Jpeg", [](const gfx::Image& image, publish::OutputFile& file) { return codec::EncodeJpeg(image, 9, file); }, 0xFF},
};

class WriterFailure : public ::testing::TestWithParam<Writer> {
protected:
    std::error_code Write(const gfx::Image& image, const std::string& path,
                          const publish::ByteWriter& writeBytes = publish::WriteToFile) const {
        return publish::WriteOutputFile(
            path, [&](publish::OutputFile& file) { return GetParam().encode(image, file); }, writeBytes);
    }
};

gfx::Image SmallPicture() {
    gfx::Image image(24, 10, 3);
    for (std::size_t i = 0; i < image.stride() * 10; ++i) image.data()[i] = static_cast<std::uint8_t>(i * 7);
    return image;
}

TEST_P(WriterFailure, MissingFolderCreatesNothing) {
    TempFolder folder;
    EXPECT_EQ(Write(SmallPicture(), folder / "missing/out.pic"), base::ErrnoCode(ENOENT));
    EXPECT_TRUE(folder.Names().empty());
}

// The disk fills up halfway through the file: the reason comes back, the file written
// so far goes, and the old file of that name is untouched.
TEST_P(WriterFailure, DiskFullMidFileKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Write("out.pic", "old picture");
    const auto halfThenFull = [](const std::string&, int fd, std::span<const std::uint8_t> bytes) {
        if (::write(fd, bytes.data(), bytes.size() / 2) < 0) return base::ErrnoCode(errno);
        return base::ErrnoCode(ENOSPC);
    };
    EXPECT_EQ(Write(SmallPicture(), path, halfThenFull), base::ErrnoCode(ENOSPC));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.pic"});
    EXPECT_EQ(ReadText(path), "old picture");
}

// A write that throws (memory running out) reaches the caller as that exception, passing
// no C library on its way out, and the old file of that name stays.
TEST_P(WriterFailure, AThrowingWriteReachesTheCallerAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Write("out.pic", "old picture");
    const auto throwing = [](const std::string&, int, std::span<const std::uint8_t>) -> std::error_code {
        throw std::bad_alloc();
    };
    // Noise compresses to more than the file's buffer: the encoder's output is handed on
    // while it runs, from inside the JPEG library's callback.
    const gfx::Image large = testing_support::Noise(640, 480, 3, 25);
    EXPECT_THROW(static_cast<void>(Write(large, path, throwing)), std::bad_alloc);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.pic"});
    EXPECT_EQ(ReadText(path), "old picture");
}

// A stop part-way through the encode (a series being stopped): the encoder ends at its
// next row with ECANCELED, asks no more, writes nothing more, and once the file goes
// nothing of it is left; the old file of that name stays. A stop before the first row
// writes not a byte.
TEST_P(WriterFailure, AnAbandonedEncodeEndsAtOnceAndLeavesNothing) {
    const gfx::Image large = testing_support::Noise(640, 480, 3, 25);
    for (const int stopAtAsk : {1, 40}) {
        TempFolder folder;
        const std::string path = folder.Write("out.pic", "old picture");
        int asked = 0;
        std::size_t bytesOut = 0;
        std::size_t bytesAtStop = 0;
        {
            publish::OutputFile file(
                path,
                [&](const std::string& target, int fd, std::span<const std::uint8_t> bytes) {
                    bytesOut += bytes.size();
                    return publish::WriteToFile(target, fd, bytes);
                },
                [&] {
                    bytesAtStop = bytesOut;
                    return ++asked == stopAtAsk;
                });
            EXPECT_EQ(GetParam().encode(large, file), base::ErrnoCode(ECANCELED)) << stopAtAsk;
            EXPECT_EQ(file.Publish(), base::ErrnoCode(ECANCELED)) << "never published";
        }
        EXPECT_EQ(asked, stopAtAsk) << "not asked again once it said stop";
        EXPECT_EQ(bytesOut, bytesAtStop) << stopAtAsk << ": nothing written after the stop";
        if (stopAtAsk == 1) {
            EXPECT_EQ(bytesOut, 0u);
        }
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.pic"});
        EXPECT_EQ(ReadText(path), "old picture");
    }
}

TEST_P(WriterFailure, UnusableImageCreatesNothing) {
    TempFolder folder;
    EXPECT_EQ(Write(gfx::Image(), folder / "empty.pic"), base::ErrnoCode(EINVAL));
    EXPECT_EQ(Write(gfx::Image(4, 4, 4), folder / "rgba.pic"), base::ErrnoCode(EINVAL));
    EXPECT_TRUE(folder.Names().empty());
}

// A NUL would cut the name short and write to a different file.
TEST_P(WriterFailure, NameWithNulCreatesNothing) {
    TempFolder folder;
    EXPECT_EQ(Write(SmallPicture(), folder / std::string("a\0b.pic", 7)), base::ErrnoCode(EINVAL));
    EXPECT_TRUE(folder.Names().empty());
}

TEST_P(WriterFailure, ReplacesAnExistingFile) {
    TempFolder folder;
    const std::string path = folder.Write("out.pic", std::string(100000, 'x'));
    ASSERT_EQ(Write(SmallPicture(), path), std::error_code());
    const std::string bytes = ReadText(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), GetParam().firstByte);
    EXPECT_LT(bytes.size(), 100000u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.pic"});
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFailure, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
