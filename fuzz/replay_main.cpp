// Runs a fuzz target over files instead of under libFuzzer, so that any compiler and any
// sanitizer build replays its findings as a test:
//   TARGET_replay SEEDS [KEPT...]
// Every regular file of SEEDS (which must hold at least one) and of each KEPT folder goes
// once through LLVMFuzzerTestOneInput, in name order. A KEPT folder that does not exist
// holds nothing yet. A fault ends the run the way it would end the fuzzer (a crash, an
// abort, a sanitizer report); the exit status is not 0 when a file cannot be opened.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s (%zu bytes)\n", file.c_str(), bytes.size());
    // libFuzzer never passes a null pointer, even for an empty input.
    static const std::uint8_t nothing = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &nothing : bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEEDS [KEPT...]\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path folder = argv[i];
        std::error_code error;
        if (i > 1 && !fs::exists(folder, error)) continue;
        if (!fs::is_directory(folder, error)) {
            std::fprintf(stderr, "not a folder: %s\n", argv[i]);
            return 2;
        }
        const std::vector<fs::path> found = FilesIn(folder);
        if (i == 1 && found.empty()) {
            std::fprintf(stderr, "no seed in %s\n", argv[i]);
            return 2;
        }
        files.insert(files.end(), found.begin(), found.end());
    }
    bool allRead = true;
    for (const fs::path& file : files) allRead = Replay(file) && allRead;
    std::fprintf(stderr, "%zu files replayed\n", files.size());
    return allRead ? 0 : 1;
}
