#pragma once
// Which picture pixel lies under the pointer on the main canvas, at any scale.
//
// The canvas draws the picture's W × H pixels into a view of w × h view pixels at its top-left
// corner. A view pixel is either a unit of the widget's own coordinates (the picture shown
// pixel for pixel: the view is the picture's size) or a device pixel (the picture reduced and
// drawn at device resolution: the view is at most the picture's size). Every canvas action
// works in picture pixels; this file turns a pointer position into one.
//
// Pure functions; any 64-bit input is safe (results saturate at the int64 limits).

#include <cstdint>

namespace core {

struct ViewMapping {
    // The picture, in picture pixels.
    std::int64_t pictureWidth = 0;
    std::int64_t pictureHeight = 0;
    // The picture as drawn, in view pixels; never larger than the picture along an axis.
    std::int64_t viewWidth = 0;
    std::int64_t viewHeight = 0;
    // View pixels per unit of the widget's coordinates: 1 while the picture is shown pixel for
    // pixel, the device pixel ratio while it is drawn at device resolution.
    double viewPixelsPerUnit = 1.0;

    bool operator==(const ViewMapping&) const = default;
};

// The picture shown pixel for pixel: a view of its own size, one view pixel per unit.
ViewMapping IdentityMapping(std::int64_t pictureWidth, std::int64_t pictureHeight);

// Along one axis, the picture pixel that view pixel `view` shows, where `pictureLength` pixels
// are drawn into `viewLength` view pixels. Equal lengths map each pixel to itself. A reduced
// view maps its first and last pixels to the picture's first and last, and every view pixel to
// a picture pixel among those it averages (one that overlaps the picture area it covers); a
// view pixel outside the view continues the same line, so positions beyond an edge map beyond
// the picture (the canvas control clamps them). A length ≤ 0 maps `view` to itself.
std::int64_t PictureFromView(std::int64_t view, std::int64_t viewLength, std::int64_t pictureLength);

// Along one axis, the view pixel that shows picture pixel `picture`: the one whose area holds
// the pixel's centre. On a view no larger than the picture it undoes PictureFromView: view
// pixel v maps to a picture pixel that maps back to v.
std::int64_t ViewFromPicture(std::int64_t picture, std::int64_t viewLength, std::int64_t pictureLength);

struct PicturePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const PicturePoint&) const = default;
};

// The picture pixel under a pointer at (x, y) in the widget's coordinates. Coordinates are
// reals: high-density screens and synthetic events report fractions, and a point belongs to
// the view pixel it lies in (negative fractions round down). Not-a-number counts as 0.
PicturePoint PictureAt(const ViewMapping& mapping, double x, double y);

}  // namespace core
