#pragma once
// The one way a series' frames are drawn for its files. The window and the command line
// both draw through it, which is what makes them write the same bytes.

#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"

namespace core {

// Draws each frame with `renderer` for output (no overlay, preview untouched) and hands
// back its main canvas, valid until the next frame. `renderer` is not owned and must
// outlive the function returned.
RenderForOutput RenderForOutputWith(FrameRenderer& renderer);

}  // namespace core
