#include "codec/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->position) png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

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

struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    png_size_t rowBytes = 0;
};

// The two functions below hold setjmp; libpng longjmps back into them on any error.
// They keep no object with a destructor in their frame, so the jump skips nothing.

// Reads the header and sets the transformations to 8-bit RGB or RGBA.
bool ReadHeaderAndSetTransforms(png_structp png, png_infop info, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    if (!SizeWithinLimits(png_get_image_width(png, info), png_get_image_height(png, info))) return false;

    const int colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->channels = png_get_channels(png, info);
    layout->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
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
    MemorySource source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(reader.png(), &source, &ReadFromMemory);

    PngLayout layout;
    if (!ReadHeaderAndSetTransforms(reader.png(), reader.info(), &layout)) return {};
    if (layout.channels != 3 && layout.channels != 4) return {};

    gfx::Image image(static_cast<int>(layout.width), static_cast<int>(layout.height), layout.channels);
    if (layout.rowBytes != image.stride()) return {};
    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y) rows[y] = image.row(static_cast<int>(y));
    if (!ReadRows(reader.png(), rows.data())) return {};
    return image;
}

}  // namespace codec
