#pragma once
// Where the main window stands, how large it is, and how its canvas shows the picture.
//
// The layout's own rule: for a W × H picture the inner area is (W + 280) × max(H + 20, 760),
// the canvas W × H at (270, 10) shows the picture pixel for pixel, and "Create" and "?" stand
// 30 pixels above the bottom edge. It holds wherever the window, frame included, fits the
// screen's available area. Where it does not, the window takes no more than that area, the
// control column keeps its places, and the canvas shows the whole picture in the room right
// of the column (10 pixels of rim on the right, 10 above, and below it a 20-pixel caption
// telling the scale and a 10-pixel rim): pixel for pixel when it fits there, else one picture
// pixel to a device pixel when that fits, else reduced with its aspect kept. Either way the
// window is then moved as little as needed to lie whole inside the available area.
//
// Lengths are device-independent pixels (the toolkit's logical pixels) unless named device.
// Pure functions; any 64-bit input is safe: sums saturate, a picture or an area of no size
// counts as one pixel, a device pixel ratio that is not a positive number counts as 1.

#include <cstdint>

#include "core/view/view_mapping.h"

namespace core {

// The control column's width and the canvas's place in the inner area.
inline constexpr std::int64_t ColumnWidth = 270;
inline constexpr std::int64_t CanvasTop = 10;
// The control column's controls end at 680 (the preview's bottom edge). Below them stands the
// series area: the status line (20), the "Write into" row (20, 10 above the buttons), and
// "Create" and "?" (20, 10 above the edge).
inline constexpr std::int64_t ColumnControlsBottom = 680;
inline constexpr std::int64_t SeriesAreaHeight = 80;
// The layout's least inner height, which the control column and the series area need.
inline constexpr std::int64_t MinimumInnerHeight = ColumnControlsBottom + SeriesAreaHeight;
// "Create" and "?" stand this far above the inner area's bottom edge.
inline constexpr std::int64_t BottomButtonsAboveEdge = 30;
// The scale caption below a reduced canvas.
inline constexpr std::int64_t ScaleCaptionHeight = 20;
inline constexpr std::int64_t ScaleCaptionMinWidth = 60;

struct ScreenPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct InnerSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const InnerSize&) const = default;
};

// The window frame's thickness on each side of the inner area (0 where nothing draws one).
struct FrameMargins {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

struct WindowRequest {
    // The available area of the screen the window is on (the screen less its panels).
    ScreenRect available;
    FrameMargins frame;
    std::int64_t pictureWidth = 0;
    std::int64_t pictureHeight = 0;
    // Device pixels per device-independent pixel.
    double devicePixelRatio = 1.0;
    // Where the layout puts the window: the outer (frame) top-left corner and the inner size.
    ScreenPoint corner;
    InnerSize inner;
};

struct WindowFit {
    // Outer (frame) top-left corner on the screen, and the inner size.
    ScreenPoint corner;
    InnerSize inner;
    // The main canvas at (ColumnWidth, CanvasTop): its size, and how it shows the picture.
    InnerSize canvas;
    ViewMapping view;
    // True when the picture is shown at another scale than pixel for pixel; the caption at
    // `caption` (inner-area coordinates) then reads `percent` followed by " %".
    bool scaled = false;
    std::int64_t percent = 100;
    ScreenRect caption;
    // The y of "Create" and "?".
    std::int64_t buttonsY = 0;
    // The height the control column's controls have above the series area; where it is less
    // than ColumnControlsBottom (a window reduced to a short screen), the column scrolls.
    std::int64_t columnRoom = 0;
};

// The layout's inner size for a W × H picture: (W + 280) × max(H + 20, 760).
InnerSize LayoutInnerSize(std::int64_t pictureWidth, std::int64_t pictureHeight);

// The size the layout opens the window at, before its first refit: (W + 280) × (H + 20).
InnerSize OpeningInnerSize(std::int64_t pictureWidth, std::int64_t pictureHeight);

// The layout's opening place: centred on `screen` (the screen's whole area), or at its
// top-left corner when the window is larger than the screen.
ScreenPoint CentredCorner(const ScreenRect& screen, InnerSize inner);

// The corner that keeps the window's centre when its inner size changes from `from` to `to`:
// half the change each way, each division truncating toward zero.
ScreenPoint CentreKeepingCorner(ScreenPoint corner, InnerSize from, InnerSize to);

// The part of `available` (logical pixels) that lies on the screen's device pixels however the
// toolkit rounds: at a whole ratio all of it; at a fractional one a logical edge may stand up
// to half a logical pixel past the device pixels' edge, and a window's place and size round
// each on their own, so the area keeps one logical pixel off its right and bottom edges and
// off a left or top edge that is not at 0 (where both kinds of pixel start together).
ScreenRect WithinDevicePixels(const ScreenRect& available, double devicePixelRatio);

// The window the layout asks for where it fits, else the window reduced to the available
// area; in both cases moved to lie whole inside that area (the top-left edge wins on a screen
// too small for the window). The area counts as WithinDevicePixels of the request's.
WindowFit FitWindow(const WindowRequest& request);

}  // namespace core
