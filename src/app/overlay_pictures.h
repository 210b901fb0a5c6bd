#pragma once
// The two list-view overlay pictures compiled into the program (":/overlay/…"), decoded
// with our own decoder and handed to the renderer. A picture that cannot be read or
// decoded is handed over empty, which draws nothing.

#include "core/render/frame_renderer.h"

namespace app {

void LoadOverlayPictures(core::FrameRenderer& renderer);

}  // namespace app
