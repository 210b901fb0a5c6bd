/*
 * Decodes a GIF held in memory by feeding its bytes to giflib through the ReadBytes callback over
 * a Source, then walking records until the first image descriptor. Extension records go to
 * ReadExtension, which updates the transparent index that the record loop carries forward. The
 * first image goes to ReadFirstImage, which turns its colour indices into RGB or RGBA rows and
 * places interlaced lines through RowOfLine. The Source's ranOut flag is shared state: ReadBytes
 * sets it and Damage reads it, so failures caused by truncation say so. The GifFile wrapper closes
 * the giflib handle on every return path.
 */
#include "codec/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

// The bytes giflib reads from, through its input function.
struct Source {
    std::span<const std::uint8_t> bytes;
    // Index of the next unread byte; it never exceeds bytes.size(), because ReadBytes advances it
    // only by what it copied.
    std::size_t position = 0;
    bool ranOut = false;  // giflib asked for bytes past the end
};

// giflib's input function: it copies at most the bytes left and treats a negative request as 0.
// For example, with 10 bytes, position 8 and 4 wanted, it copies 2, sets ranOut and leaves
// position at 10.
int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
    Source& source = *static_cast<Source*>(gif->UserData);
    const std::size_t available = source.bytes.size() - source.position;
    const std::size_t count = std::min(available, static_cast<std::size_t>(std::max(wanted, 0)));
    if (count < static_cast<std::size_t>(std::max(wanted, 0))) source.ranOut = true;
    if (count > 0) std::memcpy(out, source.bytes.data() + source.position, count);
    source.position += count;
    return static_cast<int>(count);
}

struct GifCloser {
    // The close status is dropped, because a destructor has nowhere to report it.
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// The ", cut short" suffix is added if ReadBytes came up short at any point before the failure.
DecodeError Damage(const Source& source, const std::string& part) {
    if (source.ranOut) return DecodeError::Damaged("GIF " + part + ", cut short");
    return DecodeError::Damaged("GIF " + part);
}

// Reads the extensions before the first image; remembers the transparent colour index of
// the graphic control extension that applies to it, -1 for none.
std::optional<DecodeError> ReadExtension(GifFileType* gif, const Source& source, int& transparentIndex) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return Damage(source, "extension");
    // block[0] is the sub-block's length, and it must be at least 4 for block[4], the transparent
    // index, to exist. Bit 0 of block[1] is the transparency flag. A later graphic control
    // extension overwrites an earlier one, and one without the flag resets the index to -1.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
        transparentIndex = (block[1] & 1) ? block[4] : -1;
    // The remaining sub-blocks are consumed so giflib stands at the next record;
    // DGifGetExtensionNext sets block to null after the last one.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return Damage(source, "extension");
    return std::nullopt;
}

// The row of the image that the `line`-th line read fills: interlaced images store every
// eighth row from 0, then every eighth from 4, every fourth from 2, every second from 1.
int RowOfLine(int line, int height, bool interlaced) {
    if (!interlaced) return line;
    constexpr int Starts[] = {0, 4, 2, 1}, Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = Starts[pass] < height ? (height - Starts[pass] + Steps[pass] - 1) / Steps[pass] : 0;
        if (line < rows) return Starts[pass] + line * Steps[pass];
        line -= rows;
    }
    return height - 1;  // not reached: there are `height` lines in all
}

Decoded ReadFirstImage(GifFileType* gif, const Source& source, int transparentIndex) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return Damage(source, "image descriptor");
    const GifImageDesc& frame = gif->Image;
    if (auto refusal = SizeRefusal(frame.Width, frame.Height, "GIF image descriptor")) return std::move(*refusal);
    // The sum is computed in 64 bits so it cannot overflow. A 100×100 screen with an image at left
    // 90 and width 20 gives a canvas width of 110.
    const std::int64_t canvasWidth = std::max<std::int64_t>(gif->SWidth, std::int64_t{frame.Left} + frame.Width);
    const std::int64_t canvasHeight = std::max<std::int64_t>(gif->SHeight, std::int64_t{frame.Top} + frame.Height);
    if (auto refusal = SizeRefusal(canvasWidth, canvasHeight, "GIF screen descriptor")) return std::move(*refusal);
    // The image's local colour table takes precedence over the global one.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || colours->Colors == nullptr) return DecodeError::Damaged("GIF colour table, missing");

    const bool covered = frame.Left == 0 && frame.Top == 0 && frame.Width == canvasWidth && frame.Height == canvasHeight;
    const bool alpha = transparentIndex >= 0 || !covered;
    gfx::Image image(static_cast<int>(canvasWidth), static_cast<int>(canvasHeight), alpha ? 4 : 3);
    // DGifGetLine fills exactly frame.Width indices per call, so the buffer is reused for every
    // line.
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    for (int i = 0; i < frame.Height; ++i) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return Damage(source, "image data");
        // Left + Width and Top + row stay within the canvas, because the canvas was grown above to
        // cover them.
        std::uint8_t* out = image.pixel(frame.Left, frame.Top + RowOfLine(i, frame.Height, frame.Interlace));
        for (const GifPixelType index : line) {
            const bool known = index < colours->ColorCount;
            const GifColorType colour = known ? colours->Colors[index] : GifColorType{0, 0, 0};
            out[0] = colour.Red;
            out[1] = colour.Green;
            out[2] = colour.Blue;
            // When alpha is on only because the canvas is uncovered, transparentIndex is -1; an
            // unsigned index is never equal to it, so every written pixel is opaque.
            if (alpha) out[3] = index == transparentIndex ? 0 : 255;
            out += image.channels();
        }
    }
    return image;
}

}  // namespace

bool LooksLikeGif(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

Decoded DecodeGif(std::span<const std::uint8_t> bytes) {
    // A default DecodeError, rather than Damaged, is returned when the signature does not match.
    if (!LooksLikeGif(bytes)) return DecodeError{};
    // The source is declared before gif, so it is destroyed after giflib's handle, which keeps a
    // pointer to it in UserData.
    Source source{bytes};
    int error = 0;
    const GifFile gif(DGifOpen(&source, &ReadBytes, &error));
    if (!gif) {
        // An out-of-memory failure from giflib surfaces as an exception; every other open failure
        // counts as damage.
        if (error == D_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
        return Damage(source, "screen descriptor");
    }
    // A screen of no size is common enough in the wild; the image then gives the size.
    if (gif->SWidth > 0 && gif->SHeight > 0)
        if (auto refusal = SizeRefusal(gif->SWidth, gif->SHeight, "GIF screen descriptor")) return std::move(*refusal);
    int transparentIndex = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return Damage(source, "file");
        switch (record) {
            case EXTENSION_RECORD_TYPE:
                if (auto refusal = ReadExtension(gif.get(), source, transparentIndex)) return std::move(*refusal);
                break;
            // Decoding ends at the first image, so later records are never read.
            case IMAGE_DESC_RECORD_TYPE: return ReadFirstImage(gif.get(), source, transparentIndex);
            case TERMINATE_RECORD_TYPE: return DecodeError::Damaged("GIF file, no image");
            default: return Damage(source, "file");
        }
    }
}

}  // namespace codec
