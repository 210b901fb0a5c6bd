/*
 * Turns canvas events and position-menu choices into changes to the held Settings and calls on the
 * CanvasView. HandleCanvasEvent dispatches by event kind. Left presses and moves place the anchor
 * or pick a colour. Right press, move and release share dragOriginX_/Y_ and dragged_: a press must
 * come before the moves for a drag to count from it. A right release without a drag stores
 * menuX_/menuY_, which HandlePositionMenu later reads for its picks.
 */
#include "core/view/canvas_control.h"

#include <algorithm>
#include <optional>

#include "base/wide_arithmetic.h"
#include "gfx/colour.h"

namespace core {
namespace {

// The colour of one pixel packed as red + green × 256 + blue × 65536; nothing when (x, y)
// lies outside the image.
std::optional<std::int64_t> PixelColour(const gfx::Image& image, std::int64_t x, std::int64_t y) {
    // The pick reads p[0], p[1] and p[2], so an image with fewer than three channels gives no
    // colour.
    if (image.empty() || image.channels() < 3) return std::nullopt;
    // Callers clamp to the picture, not to this image, so a shown canvas of another size can still
    // miss.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return std::nullopt;
    const std::uint8_t* p = image.pixel(static_cast<int>(x), static_cast<int>(y));
    return gfx::PackColour(p[0], p[1], p[2]);
}

}  // namespace

int FontSizeSliderPosition(std::int64_t fontSize) {
    // Clamped first, so the slider never receives a value beyond either end of its range.
    return static_cast<int>(std::clamp(fontSize, FontSizeSliderMin, FontSizeSliderMax));
}

CanvasControl::CanvasControl(Settings& settings, const BasePicture& picture, CanvasView& view)
    : settings_(settings), picture_(picture), view_(view) {}

void CanvasControl::HandleCanvasEvent(const CanvasEvent& event) {
    // With no picture held, nothing changes; the clamps below run only while one is present.
    if (!picture_.present()) return;
    switch (event.kind) {
        case CanvasEventKind::PointerMoved:
        case CanvasEventKind::LeftPressed:
            pointerMovedOrLeftPressed(event);
            return;
        case CanvasEventKind::RightPressed:
            // The origin is the position as reported, unclamped: the first movement then
            // counts from where the press really was.
            dragOriginX_ = event.x;
            dragOriginY_ = event.y;
            dragged_ = false;
            return;
        case CanvasEventKind::RightReleased:
            // Any movement with the right button held since the press suppresses the menu. The
            // stored menu point stays unclamped until an item is chosen.
            if (!dragged_) {
                menuX_ = event.x;
                menuY_ = event.y;
                // Saturating, so a screen coordinate at the int64 minimum does not wrap when moved
                // one pixel up and left.
                view_.openPositionMenu(base::SaturatingSub(event.screenX, 1),
                                       base::SaturatingSub(event.screenY, 1));
            }
            return;
        case CanvasEventKind::WheelTurned:
            wheelTurned(event);
            return;
        case CanvasEventKind::ArrowKey:
            // Saturates at the int64 limits instead of wrapping.
            settings_.xText = base::SaturatingAdd(settings_.xText, event.stepX);
            settings_.yText = base::SaturatingAdd(settings_.yText, event.stepY);
            view_.redraw();
            return;
    }
}

void CanvasControl::pointerMovedOrLeftPressed(const CanvasEvent& event) {
    // For a 640-pixel-wide picture, x = -5 becomes 0 and x = 700 becomes 639.
    const std::int64_t x = std::clamp<std::int64_t>(event.x, 0, picture_.width() - 1);
    const std::int64_t y = std::clamp<std::int64_t>(event.y, 0, picture_.height() - 1);

    if (event.left) {
        if (event.shift || event.control || event.alt) {
            // Shift wins over control, and control over alt: shift+alt picks the text colour.
            const Pick what = event.shift ? Pick::TextColour : event.control ? Pick::Box : Pick::Outline;
            // A failed pick changes nothing and asks for no redraw.
            if (!pick(what, x, y)) return;
        } else {
            settings_.xText = x;
            settings_.yText = y;
        }
        view_.redraw();
        return;
    }

    // A move with neither button held changes nothing.
    if (event.right) {
        // The sum is taken in 128 bits, then saturated. With xText 320, origin 100 and the pointer
        // at 110, xText becomes 330 and the origin becomes 110, now a clamped position.
        settings_.xText = base::Saturate(base::Int128{settings_.xText} + x - dragOriginX_);
        settings_.yText = base::Saturate(base::Int128{settings_.yText} + y - dragOriginY_);
        dragOriginX_ = x;
        dragOriginY_ = y;
        dragged_ = true;
        view_.redraw();
    }
}

bool CanvasControl::pick(Pick what, std::int64_t x, std::int64_t y) {
    // Read before any redraw, so the pick sees what the user pointed at.
    const std::optional<std::int64_t> colour = PixelColour(view_.shownCanvas(), x, y);
    if (!colour) return false;
    switch (what) {
        case Pick::TextColour:
            settings_.cText = *colour;
            break;
        case Pick::Box:
            // EncodeBackdrop puts mode and colour together into bText; the option is selected so
            // the controls match it.
            settings_.bText = EncodeBackdrop(BackdropMode::Box, *colour);
            view_.selectBackdropOption(BackdropMode::Box);
            break;
        case Pick::Outline:
            settings_.bText = EncodeBackdrop(BackdropMode::Outline, *colour);
            view_.selectBackdropOption(BackdropMode::Outline);
            break;
    }
    return true;
}

void CanvasControl::wheelTurned(const CanvasEvent& event) {
    if (event.alt || event.control) {
        // Border is clamped after the saturating add, e.g. 9 + 3 notches gives 10. FontSize below
        // is not clamped here.
        settings_.Border =
            std::clamp(base::SaturatingAdd(settings_.Border, event.notches), BorderMin, BorderMax);
        view_.showBorder(settings_.Border);
    } else {
        settings_.FontSize = base::SaturatingAdd(settings_.FontSize, event.notches);
        view_.showFontSize(settings_.FontSize);
    }
    view_.redraw();
}

void CanvasControl::HandlePositionMenu(int item) {
    if (!picture_.present()) return;
    const std::int64_t w = picture_.width();
    const std::int64_t h = picture_.height();
    // An int outside the enum's values matches no case and does nothing.
    switch (static_cast<PositionMenuItem>(item)) {
        case PositionMenuItem::Left: settings_.xText = 0; return;
        case PositionMenuItem::Center: settings_.xText = w / 2; return;
        case PositionMenuItem::Right: settings_.xText = w - 1; return;
        case PositionMenuItem::Top: settings_.yText = 0; return;
        case PositionMenuItem::Middle: settings_.yText = h / 2; return;
        case PositionMenuItem::Bottom: settings_.yText = h - 1; return;
        case PositionMenuItem::PickTextColour:
        case PositionMenuItem::PickBoxColour:
        case PositionMenuItem::PickOutlineColour: {
            const Pick what = item == static_cast<int>(PositionMenuItem::PickTextColour) ? Pick::TextColour
                              : item == static_cast<int>(PositionMenuItem::PickBoxColour) ? Pick::Box
                                                                                          : Pick::Outline;
            // The menu point is clamped only here; a menu opened at x = -3 picks from column 0.
            pick(what, std::clamp<std::int64_t>(menuX_, 0, w - 1), std::clamp<std::int64_t>(menuY_, 0, h - 1));
            return;
        }
    }
}

}  // namespace core
