#include "codec/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <string>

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
    // The size was checked from the bytes before reading; this only guards the allocation.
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

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Where the chunk starting at `position` ends (length, type, data, checksum), as stored;
// past the end of the bytes when they are cut short.

std::uint64_t ChunkEnd(std::span<const std::uint8_t> bytes, std::size_t position) {
    if (bytes.size() - position < 4) return std::uint64_t{bytes.size()} + 1;
    return std::uint64_t{position} + 12 + BigEndian32(bytes.data() + position);
}

// "PNG chunk IDAT" for the chunk at `position`; its type only when it is four letters, as
// every sound type is, so that damaged bytes never reach a message.
std::string ChunkAt(std::span<const std::uint8_t> bytes, std::size_t position) {
    if (position == 0) return "PNG signature";
    if (bytes.size() - position < 8) return "PNG file, cut short";
    std::string type(reinterpret_cast<const char*>(bytes.data() + position + 4), 4);
    for (const char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "PNG chunk at byte " + std::to_string(position);
    return "PNG chunk " + type;
}

// Text, profiles and the like are never shown, so they are skipped unread (their checksum
// still checked): a compressed text chunk could otherwise cost an inflate of megabytes
// each, and a file can hold thousands.
void SkipChunksNotShown(png_structp png) {
    static constexpr png_byte NotShown[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, NotShown, sizeof NotShown / 5);
}

// The size IHDR states, which comes first in every PNG, checked before anything is read.
std::optional<DecodeError> HeaderSizeRefusal(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t HeaderAt = sizeof PngSignature;
    if (bytes.size() < HeaderAt + 16 || std::memcmp(bytes.data() + HeaderAt + 4, "IHDR", 4) != 0)
        return DecodeError::Damaged("PNG chunk IHDR");
    const std::uint32_t width = BigEndian32(bytes.data() + HeaderAt + 8);
    const std::uint32_t height = BigEndian32(bytes.data() + HeaderAt + 12);
    return SizeRefusal(width, height, "PNG chunk IHDR");
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof PngSignature && std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) == 0;
}

Decoded DecodePng(std::span<const std::uint8_t> bytes) {
    if (!LooksLikePng(bytes)) return DecodeError{};
    if (auto refusal = HeaderSizeRefusal(bytes)) return std::move(*refusal);
    PngReader reader;
    if (!reader.valid()) throw std::bad_alloc();
    png_set_user_limits(reader.png(), MaxSide, MaxSide);
    SkipChunksNotShown(reader.png());
    ReadState state;
    png_set_progressive_read_fn(reader.png(), &state, &OnHeader, &OnRow, nullptr);
    gfx::Image image;

    std::size_t chunk = 0;     // where the chunk being fed starts (0: the signature)
    std::size_t position = 0;  // the first byte not yet fed
    std::uint64_t end = sizeof PngSignature;
    bool endFed = false;
    while (!state.allRowsRead) {
        // IEND came before the last row: the image data holds too few rows.
        if (endFed) return DecodeError::Damaged("PNG chunk IDAT");
        // Bytes that end before the last row, or inside the chunk that holds it, fail.
        if (end > bytes.size()) {
            const std::string where = ChunkAt(bytes, chunk);
            return DecodeError::Damaged(bytes.size() - chunk < 8 ? where : where + ", cut short");
        }
        if (!Feed(reader.png(), reader.info(), bytes.data() + position, static_cast<std::size_t>(end) - position))
            return DecodeError::Damaged(ChunkAt(bytes, chunk));
        if (state.headerRead && !state.image) {
            // The header callback paused the reader inside the first image data chunk.
            if (state.channels != 3 && state.channels != 4) return DecodeError::Damaged("PNG chunk IHDR");
            image = gfx::Image(static_cast<int>(state.width), static_cast<int>(state.height), state.channels);
            if (state.rowBytes != image.stride()) return DecodeError::Damaged("PNG chunk IHDR");
            state.image = &image;
            position = static_cast<std::size_t>(end) - state.unreadAfterHeader;
            continue;
        }
        endFed = chunk > 0 && std::memcmp(bytes.data() + chunk + 4, "IEND", 4) == 0;
        chunk = position = static_cast<std::size_t>(end);
        end = ChunkEnd(bytes, position);
    }
    return image;
}

}  // namespace codec
