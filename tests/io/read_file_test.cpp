#include "io/read_file.h"

#include <gtest/gtest.h>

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

TEST(ReadWholeFile, MissingFileAndFolderGiveNothing) {
    EXPECT_EQ(ReadWholeFile("/nonexistent/stampello/file"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(std::filesystem::temp_directory_path().string()), std::nullopt);
}

}  // namespace
}  // namespace io
