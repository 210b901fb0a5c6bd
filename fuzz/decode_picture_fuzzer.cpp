// Feeds arbitrary bytes to the decoder that recognises Windows icon, BMP, PNG, JPEG, WebP,
// GIF, TIFF, AVIF and TGA content; any crash, hang, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/decode_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const codec::Decoded decoded = codec::DecodePicture(std::span(data, size));
    // Read the last pixel so that a wrongly sized buffer shows up under the sanitizers.
    if (decoded) {
        const gfx::Image& image = decoded.value();
        volatile std::uint8_t last = image.data()[image.stride() * image.height() - 1];
        static_cast<void>(last);
    }
    return 0;
}
