#pragma once
// A frame shown reduced, kept up to date at the cost of what changed in it.
//
// A picture too large for the screen is shown as the area-average reduction of the frame
// (DrawPictureScaled where it shrinks). From one interactive frame to the next only the label
// and its backdrop move, so ReducedView keeps a copy of the frame it last reduced, finds the
// rectangle where the new frame differs from it, and recomputes only the view pixels that
// read from that rectangle. Every view pixel ends as a whole new reduction would make it.
//
// Owns its images (the copy costs as much memory as the frame); one thread only.

#include "gfx/image.h"
#include "gfx/rect.h"

namespace gfx {

// The smallest rectangle holding every pixel where `a` and `b` differ; empty when they are
// equal. Both must have the same size and channels.
Rect ChangedArea(const Image& a, const Image& b);

class ReducedView {
public:
    // Makes the view the reduction of `frame` (3 or 4 channels; colour channels only) to
    // width × height pixels, each side at least 1 and at most the frame's own; any other size,
    // or an empty frame, leaves the view empty. Returns the view (3 channels).
    const Image& update(const Image& frame, int width, int height);

    const Image& view() const { return view_; }

private:
    Image frame_;  // the frame as last reduced
    Image view_;
};

}  // namespace gfx
