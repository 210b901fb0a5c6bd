/*
 * Negative sizes clamp to 0, so such an Image is empty and holds no bytes.
 */
#include "gfx/image.h"

namespace gfx {

Image::Image(int width, int height, int channels)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      channels_(channels),
      pixels_(static_cast<std::size_t>(width_) * height_ * channels_, 0) {}

}  // namespace gfx
