#pragma once
// An 8-bit-per-channel raster held in memory, rows top to bottom, no padding between rows.
// Three channels are R, G, B; four are R, G, B, A with straight (not premultiplied) alpha.
// An Image owns its pixels; copying copies them. A default-constructed Image is empty
// (0 × 0) and stands for "no picture".

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class Image {
public:
    Image() = default;
    // Every byte starts at 0: black, and transparent black for four channels.
    // width, height must be ≥ 0 and channels 3 or 4; the caller keeps the size sane
    // (decoders cap the pixel count before they get here).
    Image(int width, int height, int channels);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * channels_; }

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return pixels_.data() + stride() * y; }
    const std::uint8_t* row(int y) const { return pixels_.data() + stride() * y; }
    std::uint8_t* pixel(int x, int y) { return row(y) + static_cast<std::size_t>(x) * channels_; }
    const std::uint8_t* pixel(int x, int y) const { return row(y) + static_cast<std::size_t>(x) * channels_; }

    bool operator==(const Image&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    int channels_ = 3;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace gfx
