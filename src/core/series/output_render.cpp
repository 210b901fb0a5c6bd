/*
 * Wraps a renderer in a callback that draws each series frame for output and returns its canvas.
 */
#include "core/series/output_render.h"

namespace core {

RenderForOutput RenderForOutputWith(FrameRenderer& renderer) {
    return [&renderer](const std::optional<std::string>& text, bool raw) -> const gfx::Image& {
        renderer.RenderFrame(text, raw, /*forOutput*/ true);
        return renderer.mainCanvas();
    };
}

}  // namespace core
