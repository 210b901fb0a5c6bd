#include "io/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace io {
namespace {

TEST(ReadWholeFile, ReadsEveryByteOfAFileLargerThanOneChunk) {
    const auto path = std::filesystem::temp_directory_path() / "stampello_read_file_test.bin";
    std::vector<std::uint8_t> written(200000);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 7);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), written.size());
    EXPECT_EQ(ReadWholeFile(path.string()), written);
    EXPECT_EQ(ReadWholeFile(path.string(), 199999), std::nullopt);
    std::filesystem::remove(path);
}

TEST(ReadWholeFile, AnythingButARegularFileGivesNothing) {
    EXPECT_EQ(ReadWholeFile("/nonexistent/stampello/file"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(std::filesystem::temp_directory_path().string()), std::nullopt);
    EXPECT_EQ(ReadWholeFile("/dev/zero"), std::nullopt) << "a device that never ends";

    // A named pipe without a writer: reading it must neither block nor give a picture.
    const auto pipe = std::filesystem::temp_directory_path() / "stampello_read_file_test.fifo";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(pipe.string()), std::nullopt);
    std::filesystem::remove(pipe);
}

}  // namespace
}  // namespace io
