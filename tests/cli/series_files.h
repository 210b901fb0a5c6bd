#pragma once
// Pictures to feed the command line, and the files a series left in a folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/series/output_format.h"
#include "gfx/image.h"
#include "support/temp_folder.h"

namespace clitest {

// Writes a width × height PNG with a diagonal colour ramp (so every label position shows
// in the bytes) to path.
inline void WriteRampPicture(const std::string& path, int width, int height) {
    gfx::Image image(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.pixel(x, y);
            pixel[0] = static_cast<std::uint8_t>(x * 3 + y);
            pixel[1] = static_cast<std::uint8_t>(y * 5);
            pixel[2] = static_cast<std::uint8_t>(255 - x - y);
        }
    }
    if (const std::error_code error = core::WriteFrame(image, path, *core::OutputFormatFor(0)))
        ADD_FAILURE() << "cannot write " << path << ": " << error.message();
}

// Every entry directly inside folder whose name starts with prefix, by name, with its
// bytes (none for a folder).
inline std::map<std::string, std::vector<unsigned char>> FilesStartingWith(const std::filesystem::path& folder,
                                                                            const std::string& prefix) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        files[name] = entry.is_regular_file() ? testing_support::ReadBytes(entry.path().string())
                                              : std::vector<unsigned char>();
    }
    return files;
}

inline std::vector<std::string> NamesOf(const std::map<std::string, std::vector<unsigned char>>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

}  // namespace clitest
