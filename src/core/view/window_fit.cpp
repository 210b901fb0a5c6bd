#include "core/view/window_fit.h"

#include <algorithm>
#include <cmath>

#include "base/wide_arithmetic.h"

namespace core {
namespace {

using base::SaturatingAdd;
using base::SaturatingSub;

// The canvas's rim: 10 pixels right of it, and 10 below (the caption comes in between).
constexpr std::int64_t Rim = 10;
// A device pixel ratio beyond any screen's; keeps every product below far from overflow.
constexpr double MaxDevicePixelRatio = 64.0;

std::int64_t AtLeastOne(std::int64_t value) { return std::max<std::int64_t>(value, 1); }

// Picture sides and screens are far below this; the cap keeps every product below within
// 64 bits for whatever a caller passes.
constexpr std::int64_t MaxSide = std::int64_t{1} << 31;

std::int64_t Side(std::int64_t value) { return std::clamp<std::int64_t>(value, 1, MaxSide); }

double SaneRatio(double ratio) {
    return ratio > 0.0 && ratio <= MaxDevicePixelRatio ? ratio : 1.0;
}

// Logical pixels that hold `device` device pixels.
std::int64_t UnitsFor(std::int64_t device, double ratio) {
    return AtLeastOne(static_cast<std::int64_t>(std::ceil(static_cast<double>(device) / ratio)));
}

struct View {
    InnerSize canvas;
    ViewMapping mapping;
};

// How the picture shows in a room of `roomWidth` × `roomHeight` logical pixels.
View ViewInRoom(std::int64_t width, std::int64_t height, std::int64_t roomWidth, std::int64_t roomHeight,
                double ratio) {
    if (width <= roomWidth && height <= roomHeight) return {{width, height}, IdentityMapping(width, height)};
    const auto deviceWidth = static_cast<std::int64_t>(std::floor(static_cast<double>(roomWidth) * ratio));
    const auto deviceHeight = static_cast<std::int64_t>(std::floor(static_cast<double>(roomHeight) * ratio));
    ViewMapping mapping{width, height, width, height, ratio};
    if (width > deviceWidth || height > deviceHeight) {
        // Reduce along the tighter axis to fill it, the other in proportion (rounded down).
        // Sides are capped at 2^31 and the ratio at 64: the products need up to 68 bits.
        using Wide = base::Int128;
        if (Wide{deviceWidth} * height <= Wide{deviceHeight} * width) {
            mapping.viewWidth = AtLeastOne(deviceWidth);
            mapping.viewHeight = AtLeastOne((Wide{height} * deviceWidth / width).Low64());
        } else {
            mapping.viewHeight = AtLeastOne(deviceHeight);
            mapping.viewWidth = AtLeastOne((Wide{width} * deviceHeight / height).Low64());
        }
    }
    return {{UnitsFor(mapping.viewWidth, ratio), UnitsFor(mapping.viewHeight, ratio)}, mapping};
}

// The picture's scale as the user sees it, in whole percent of its own size (at least 1).
std::int64_t Percent(const ViewMapping& view) {
    const double across = static_cast<double>(view.viewWidth) / static_cast<double>(view.pictureWidth);
    const double down = static_cast<double>(view.viewHeight) / static_cast<double>(view.pictureHeight);
    const double scale = std::min(across, down) / view.viewPixelsPerUnit;
    return std::max<std::int64_t>(1, std::llround(scale * 100.0));
}

}  // namespace

InnerSize OpeningInnerSize(std::int64_t pictureWidth, std::int64_t pictureHeight) {
    return {SaturatingAdd(pictureWidth, ColumnWidth + Rim), SaturatingAdd(pictureHeight, 2 * CanvasTop)};
}

InnerSize LayoutInnerSize(std::int64_t pictureWidth, std::int64_t pictureHeight) {
    const InnerSize opening = OpeningInnerSize(pictureWidth, pictureHeight);
    return {opening.width, std::max(opening.height, MinimumInnerHeight)};
}

ScreenPoint CentredCorner(const ScreenRect& screen, InnerSize inner) {
    if (inner.width > screen.width || inner.height > screen.height) return {screen.x, screen.y};
    return {SaturatingAdd(screen.x, (screen.width - inner.width) / 2),
            SaturatingAdd(screen.y, (screen.height - inner.height) / 2)};
}

ScreenPoint CentreKeepingCorner(ScreenPoint corner, InnerSize from, InnerSize to) {
    return {SaturatingAdd(corner.x, SaturatingSub(from.width, to.width) / 2),
            SaturatingAdd(corner.y, SaturatingSub(from.height, to.height) / 2)};
}

ScreenRect WithinDevicePixels(const ScreenRect& available, double devicePixelRatio) {
    const double ratio = SaneRatio(devicePixelRatio);
    if (ratio == std::floor(ratio)) return available;
    const std::int64_t left = available.x == 0 ? 0 : SaturatingAdd(available.x, 1);
    const std::int64_t top = available.y == 0 ? 0 : SaturatingAdd(available.y, 1);
    const std::int64_t right = SaturatingSub(SaturatingAdd(available.x, available.width), 1);
    const std::int64_t bottom = SaturatingSub(SaturatingAdd(available.y, available.height), 1);
    return {left, top, std::max<std::int64_t>(SaturatingSub(right, left), 0),
            std::max<std::int64_t>(SaturatingSub(bottom, top), 0)};
}

WindowFit FitWindow(const WindowRequest& request) {
    const std::int64_t width = Side(request.pictureWidth);
    const std::int64_t height = Side(request.pictureHeight);
    const double ratio = SaneRatio(request.devicePixelRatio);
    const ScreenRect area = WithinDevicePixels(request.available, ratio);
    const FrameMargins& frame = request.frame;
    const std::int64_t frameWidth = SaturatingAdd(frame.left, frame.right);
    const std::int64_t frameHeight = SaturatingAdd(frame.top, frame.bottom);

    WindowFit fit;
    const bool fits = SaturatingAdd(request.inner.width, frameWidth) <= area.width &&
                      SaturatingAdd(request.inner.height, frameHeight) <= area.height;
    if (fits) {
        fit.inner = request.inner;
        fit.canvas = {width, height};
        fit.view = IdentityMapping(width, height);
    } else {
        const std::int64_t roomInnerWidth = Side(SaturatingSub(area.width, frameWidth));
        const std::int64_t roomInnerHeight = Side(SaturatingSub(area.height, frameHeight));
        const View view = ViewInRoom(width, height, AtLeastOne(roomInnerWidth - ColumnWidth - Rim),
                                     AtLeastOne(roomInnerHeight - CanvasTop - ScaleCaptionHeight - Rim), ratio);
        fit.canvas = view.canvas;
        fit.view = view.mapping;
        fit.scaled = fit.view != IdentityMapping(width, height);
        const std::int64_t captionWidth =
            fit.scaled ? std::max(fit.canvas.width, ScaleCaptionMinWidth) : fit.canvas.width;
        fit.inner = {std::min(roomInnerWidth, ColumnWidth + captionWidth + Rim),
                     std::min(roomInnerHeight,
                              std::max(CanvasTop + fit.canvas.height + ScaleCaptionHeight + Rim, MinimumInnerHeight))};
        if (fit.scaled) {
            fit.percent = Percent(fit.view);
            fit.caption = {ColumnWidth, CanvasTop + fit.canvas.height, captionWidth, ScaleCaptionHeight};
        }
    }
    fit.buttonsY = fit.inner.height - BottomButtonsAboveEdge;
    fit.columnRoom = std::max<std::int64_t>(fit.inner.height - SeriesAreaHeight, 0);

    // Whole inside the area; where the window is larger than the area, its top-left edge
    // stays on the screen.
    const std::int64_t outerWidth = SaturatingAdd(fit.inner.width, frameWidth);
    const std::int64_t outerHeight = SaturatingAdd(fit.inner.height, frameHeight);
    const std::int64_t lastX = SaturatingSub(SaturatingAdd(area.x, area.width), outerWidth);
    const std::int64_t lastY = SaturatingSub(SaturatingAdd(area.y, area.height), outerHeight);
    fit.corner = {std::max(area.x, std::min(request.corner.x, lastX)),
                  std::max(area.y, std::min(request.corner.y, lastY))};
    return fit;
}

}  // namespace core
