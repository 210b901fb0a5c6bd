#include "codec/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// libpng's default handlers print to stderr; we stay silent and only unwind.
void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Owns the read and info structures for one decode.
class PngReader {
public:
    PngReader() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpOnError, &IgnoreWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool valid() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// The picture is read with libpng's progressive reader, which stops inflating at the end
// of the last row, where the sequential reader inflates the stream to its end: a stream
// can hold gigabytes of zeros after the rows in a few megabytes. The bytes are handed
// over one chunk at a time, and the reading ends with the chunk that holds the last row,
// whose checksum is checked; nothing after it is read.
//
// What the reader's callbacks share with the decoder; lives in DecodePng's frame.
struct ReadState {
    // Set by the header callback, after the transformations to 8-bit RGB or RGBA.
    bool headerRead = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    png_size_t rowBytes = 0;
    int lastPass = 0;  // 6 for interlaced pictures, whose rows come once per pass
    std::size_t unreadAfterHeader = 0;  // bytes at the end of the bytes fed, left for after the pause

    gfx::Image* image = nullptr;  // the rows' destination, set before the rows are read
    bool allRowsRead = false;
};

ReadState& StateOf(png_structp png) { return *static_cast<ReadState*>(png_get_progressive_ptr(png)); }

// Sets the transformations to 8-bit RGB or RGBA, then pauses the reader so that the
// decoder allocates the picture outside libpng's callbacks.
void OnHeader(png_structp png, png_infop info) {
    ReadState& state = StateOf(png);
    if (!SizeWithinLimits(png_get_image_width(png, info), png_get_image_height(png, info))) png_error(png, "size");

    const int colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    state.headerRead = true;
    state.width = png_get_image_width(png, info);
    state.height = png_get_image_height(png, info);
    state.channels = png_get_channels(png, info);
    state.rowBytes = png_get_rowbytes(png, info);
    state.lastPass = passes - 1;
    state.unreadAfterHeader = png_process_data_pause(png, 0);
}

// Called for every row of every pass, without data for a row that the pass does not touch.
void OnRow(png_structp png, png_bytep rowData, png_uint_32 y, int pass) {
    ReadState& state = StateOf(png);
    if (!state.image || y >= state.height) png_error(png, "row");
    png_progressive_combine_row(png, state.image->row(static_cast<int>(y)), rowData);
    if (y == state.height - 1 && pass == state.lastPass) state.allRowsRead = true;
}

// Hands bytes to the reader; false on any error. Holds setjmp, and libpng longjmps back
// here on an error; keeps no object with a destructor in its frame, so the jump skips nothing.
bool Feed(png_structp png, png_infop info, const std::uint8_t* data, std::size_t size) {
    if (setjmp(png_jmpbuf(png))) return false;
    // libpng only reads the bytes; its interface lacks the const.
    png_process_data(png, info, const_cast<png_bytep>(data), size);
    return true;
}

// Where the chunk starting at `position` ends (length, type, data, checksum), as stored;
// past the end of the bytes when they are cut short.
std::uint64_t ChunkEnd(std::span<const std::uint8_t> bytes, std::size_t position) {
    if (bytes.size() - position < 4) return std::uint64_t{bytes.size()} + 1;
    const std::uint8_t* p = bytes.data() + position;
    const std::uint32_t length = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                                 static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    return std::uint64_t{position} + 12 + length;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof PngSignature && std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) == 0;
}

gfx::Image DecodePng(std::span<const std::uint8_t> bytes) {
    if (!LooksLikePng(bytes)) return {};
    PngReader reader;
    if (!reader.valid()) return {};
    png_set_user_limits(reader.png(), MaxSide, MaxSide);
    ReadState state;
    png_set_progressive_read_fn(reader.png(), &state, &OnHeader, &OnRow, nullptr);
    gfx::Image image;

    std::size_t position = 0;
    std::uint64_t end = sizeof PngSignature;
    while (!state.allRowsRead) {
        // Bytes that end before the last row, or inside the chunk that holds it, fail.
        if (end > bytes.size()) return {};
        if (!Feed(reader.png(), reader.info(), bytes.data() + position, static_cast<std::size_t>(end) - position))
            return {};
        if (state.headerRead && !state.image) {
            // The header callback paused the reader inside the first image data chunk.
            if (state.channels != 3 && state.channels != 4) return {};
            image = gfx::Image(static_cast<int>(state.width), static_cast<int>(state.height), state.channels);
            if (state.rowBytes != image.stride()) return {};
            state.image = &image;
            position = static_cast<std::size_t>(end) - state.unreadAfterHeader;
            continue;
        }
        position = static_cast<std::size_t>(end);
        end = ChunkEnd(bytes, position);
    }
    return image;
}

}  // namespace codec
