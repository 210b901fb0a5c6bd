#include "codec/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

DecodeError Failure(VP8StatusCode status, const char* part) {
    const std::string where = std::string("WebP ") + part;
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return DecodeError::Damaged(where + ", cut short");
        case VP8_STATUS_UNSUPPORTED_FEATURE: return DecodeError::Unsupported("WebP features of a later version");
        case VP8_STATUS_OUT_OF_MEMORY: throw std::bad_alloc();
        default: return DecodeError::Damaged(where);
    }
}

Decoded DecodeStill(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features) {
    const bool alpha = features.has_alpha != 0;
    gfx::Image image(features.width, features.height, alpha ? 4 : 3);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return DecodeError::Unsupported("WebP pictures with this libwebp");
    config.output.colorspace = alpha ? MODE_RGBA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.data();
    config.output.u.RGBA.stride = static_cast<int>(image.stride());
    config.output.u.RGBA.size = image.stride() * static_cast<std::size_t>(image.height());
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);  // frees nothing of ours: the memory is external
    if (status != VP8_STATUS_OK) return Failure(status, "image data");
    return image;
}

struct AnimationDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

Decoded DecodeFirstFrame(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return DecodeError::Unsupported("WebP animations with this libwebp");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    // The decoder takes a canvas of the size checked above, and reads every frame's header.
    const std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder) return DecodeError::Damaged("WebP animation");
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || static_cast<int>(info.canvas_width) != features.width ||
        static_cast<int>(info.canvas_height) != features.height)
        return DecodeError::Damaged("WebP animation");
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr)
        return DecodeError::Damaged("WebP animation frame");

    const std::size_t pixels = static_cast<std::size_t>(features.width) * static_cast<std::size_t>(features.height);
    bool alpha = features.has_alpha != 0;
    for (std::size_t i = 0; i < pixels && !alpha; ++i) alpha = canvas[i * 4 + 3] != 255;
    gfx::Image image(features.width, features.height, alpha ? 4 : 3);
    if (alpha) {
        std::memcpy(image.data(), canvas, pixels * 4);
        return image;
    }
    std::uint8_t* out = image.data();
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) out[i * 3 + c] = canvas[i * 4 + c];
    return image;
}

}  // namespace

bool LooksLikeWebp(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

Decoded DecodeWebp(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeWebp(bytes)) return DecodeError{};
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) return Failure(status, "header");
    if (auto refusal = SizeRefusal(features.width, features.height, "WebP header")) return std::move(*refusal);
    if (features.has_animation) return DecodeFirstFrame(bytes, features);
    return DecodeStill(bytes, features);
}

}  // namespace codec
