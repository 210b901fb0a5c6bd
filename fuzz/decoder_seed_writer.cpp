// Writes the decoder tests' sample pictures into a folder, as a starting corpus:
//   decoder_seed_writer FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "codec/picture_builders.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const auto& [name, bytes] : test_pictures::SeedPictures()) {
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 1;
    }
    return 0;
}
