// Writes the decoder tests' sample pictures into a folder, made when missing, as a starting
// corpus:
//   decoder_seed_writer FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "codec/picture_builders.h"

namespace {

using test_pictures::Bytes;

// Files whose decoding once cost far more than their size, kept small: a progressive
// JPEG with a thousand empty refinement scans, and a PNG whose compressed stream holds
// 16 MiB of zeros after its rows.
std::vector<std::pair<std::string, Bytes>> CostlyPictures() {
    const Bytes dcOnly = test_pictures::EncodeJpegScans(64, 64, test_pictures::JpegColours::Rgb, Bytes(64 * 64 * 3, 90),
                                                        {{{0, 1, 2}, 0, 0, 0, 1}, {{0, 1, 2}, 0, 0, 1, 0}});
    return {{"empty_refinements.jpg", test_pictures::RepeatJpegScan(dcOnly, 1, 998, false)},
            {"zeros_after_rows.png", test_pictures::PngWithTrailingZeros(64, 36, 16, 1 << 12)}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "cannot make %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    std::vector<std::pair<std::string, Bytes>> seeds = test_pictures::SeedPictures();
    for (auto& costly : CostlyPictures()) seeds.push_back(std::move(costly));
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 1;
    }
    return 0;
}
