/*
 * Decodes a WebP file into an RGB or RGBA image with libwebp. DecodeWebp checks the RIFF/WEBP
 * signature, reads size, alpha and animation flags from the header and refuses an oversized
 * picture before any pixel memory is taken. A still is then decoded straight into the result's
 * buffer. For an animation, the demuxer sees the bytes only up to the first frame's chunk, and
 * that frame is placed on a canvas of the animation's size. Failure turns libwebp status codes
 * into DecodeError reasons, except out-of-memory, which is thrown.
 */
#include "codec/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

// Out-of-memory is thrown as std::bad_alloc instead of being reported as a damaged or unsupported
// file; every other unknown status counts as damage at `part`.
DecodeError Failure(VP8StatusCode status, const char* part) {
    const std::string where = std::string("WebP ") + part;
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return DecodeError::Damaged(where + ", cut short");
        case VP8_STATUS_UNSUPPORTED_FEATURE: return DecodeError::Unsupported("WebP features of a later version");
        case VP8_STATUS_OUT_OF_MEMORY: throw std::bad_alloc();
        default: return DecodeError::Damaged(where);
    }
}

// Because the output memory is external, libwebp writes the rows into the image at its own stride,
// so no second copy is made.
Decoded DecodeStill(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features) {
    const bool alpha = features.has_alpha != 0;
    gfx::Image image(features.width, features.height, alpha ? 4 : 3);
    WebPDecoderConfig config;
    // This fails when the linked libwebp's interface version does not match its headers.
    if (!WebPInitDecoderConfig(&config)) return DecodeError::Unsupported("WebP pictures with this libwebp");
    config.output.colorspace = alpha ? MODE_RGBA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.data();
    config.output.u.RGBA.stride = static_cast<int>(image.stride());
    // The size given to libwebp is stride × height, so a picture whose decoded rows would not fit
    // is refused instead of overrunning the buffer.
    config.output.u.RGBA.size = image.stride() * static_cast<std::size_t>(image.height());
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);  // frees nothing of ours: the memory is external
    if (status != VP8_STATUS_OK) return Failure(status, "image data");
    return image;
}

struct DemuxerDeleter {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// Where the chunk of the first frame ends: the demuxer is handed the bytes up to there,
// so that the frames after it are never looked at (a file may hold millions).
std::size_t FirstFrameEnd(std::span<const std::uint8_t> bytes) {
    // Offsets are 64-bit, so a chunk length near 4 GiB added to the position cannot wrap.
    std::uint64_t position = 12;  // after "RIFF", its size and "WEBP"
    while (position + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + position;
        const std::uint64_t length = static_cast<std::uint64_t>(chunk[4]) | static_cast<std::uint64_t>(chunk[5]) << 8 |
                                     static_cast<std::uint64_t>(chunk[6]) << 16 | static_cast<std::uint64_t>(chunk[7]) << 24;
        // RIFF pads each chunk to an even length: a 5-byte chunk at position 12 ends at 12 + 8 + 5
        // + 1 = 26.
        const std::uint64_t end = position + 8 + length + (length & 1);
        // A first frame whose chunk runs past the data is cut at the data's end, and the demuxer
        // reports it as incomplete.
        if (std::memcmp(chunk, "ANMF", 4) == 0) return static_cast<std::size_t>(std::min<std::uint64_t>(end, bytes.size()));
        position = end;
    }
    // With no ANMF chunk found, the demuxer is given every byte.
    return bytes.size();
}

// The first frame drawn on a transparent canvas of the animation's size: where it covers
// the canvas its pixels are the picture's, whatever its blending.
Decoded DecodeFirstFrame(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features) {
    const WebPData data{bytes.data(), FirstFrameEnd(bytes)};
    // WebPDemuxPartial accepts data that stops early; only a parse error or a null demuxer means
    // the bytes cannot be read.
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const std::unique_ptr<WebPDemuxer, DemuxerDeleter> demuxer(WebPDemuxPartial(&data, &state));
    if (!demuxer || state == WEBP_DEMUX_PARSE_ERROR) return DecodeError::Damaged("WebP animation");
    WebPIterator frame;
    // Frame numbers start at 1.
    if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame)) return DecodeError::Damaged("WebP animation");
    const bool complete = frame.complete != 0;
    // The fields are copied before the iterator is released, so nothing is read from it
    // afterwards.
    const int left = frame.x_offset, top = frame.y_offset, width = frame.width, height = frame.height;
    const WebPData fragment = frame.fragment;
    WebPDemuxReleaseIterator(&frame);
    if (!complete) return DecodeError::Damaged("WebP animation frame, cut short");
    // The bounds are tested by subtraction, so that a large offset cannot overflow int when added
    // to the frame's size.
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || width > features.width - left ||
        height > features.height - top)
        return DecodeError::Damaged("WebP animation frame");

    WebPBitstreamFeatures frameFeatures;
    const VP8StatusCode status = WebPGetFeatures(fragment.bytes, fragment.size, &frameFeatures);
    if (status != VP8_STATUS_OK) return Failure(status, "animation frame");
    // The frame's own bitstream header must agree with the size its ANMF chunk gives.
    if (frameFeatures.width != width || frameFeatures.height != height) return DecodeError::Damaged("WebP animation frame");
    const Decoded decoded = DecodeStill(std::span(fragment.bytes, fragment.size), frameFeatures);
    if (!decoded) return decoded;
    const gfx::Image& pixels = decoded.value();

    // Only a frame that fills the whole canvas can be returned as it stands, and only when the
    // animation reports no alpha.
    const bool covered = left == 0 && top == 0 && width == features.width && height == features.height;
    if (covered && !features.has_alpha) return decoded;
    gfx::Image image(features.width, features.height, 4);
    // For a frame of 50 × 40 at (10, 20) on a 100 × 80 canvas, canvas rows 20 to 59 and columns 10
    // to 59 receive the frame's pixels.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.row(y);
        std::uint8_t* out = image.pixel(left, top + y);
        for (int x = 0; x < width; ++x, out += 4, in += pixels.channels()) {
            std::memcpy(out, in, 3);
            // An RGB frame is made opaque, since the canvas is always four channels here.
            out[3] = pixels.channels() == 4 ? in[3] : 255;
        }
    }
    return image;
}

}  // namespace

bool LooksLikeWebp(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

Decoded DecodeWebp(std::span<const std::uint8_t> bytes) {
    // Data without the RIFF/WEBP signature gets a default-constructed error, with no reason of its
    // own.
    if (!LooksLikeWebp(bytes)) return DecodeError{};
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) return Failure(status, "header");
    // The size is refused here, before DecodeStill or DecodeFirstFrame allocates an image.
    if (auto refusal = SizeRefusal(features.width, features.height, "WebP header")) return std::move(*refusal);
    if (features.has_animation) return DecodeFirstFrame(bytes, features);
    return DecodeStill(bytes, features);
}

}  // namespace codec
