#pragma once
// The pointer and the wheel on the main canvas, and the choices of the position menu.
//
// A left press or a left drag places the label's anchor point (xText, yText) at the pointer,
// clamped to the picture; with shift, control or alt held (tested in that order) it picks the
// colour of the canvas pixel under the pointer into cText, a box or an outline instead. A right
// drag moves the anchor point by the pointer's movement; a right click that did not drag asks
// for the position menu. The wheel steps FontSize, or Border (0 … 10) while alt or control is
// held. The arrow keys move the anchor point by a step the canvas widget decides. The position
// menu's last three items pick a colour, as the modified left click does, at the point where
// the menu was opened.
//
// CanvasControl changes the Settings it was given and tells a CanvasView what to show; it never
// reads a toolkit event itself (the canvas widget translates those into CanvasEvent). All
// coordinates are pixels. Settings, picture and view are held by reference and must outlive
// the control. One thread only.

#include <cstdint>

#include "core/look/backdrop.h"
#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "gfx/image.h"

namespace core {

enum class CanvasEventKind { PointerMoved, LeftPressed, RightPressed, RightReleased, WheelTurned, ArrowKey };

struct CanvasEvent {
    CanvasEventKind kind = CanvasEventKind::PointerMoved;
    // Pointer position in canvas pixels (the picture's own coordinates). While a button pressed
    // on the canvas is held it may lie outside the canvas, also below 0.
    std::int64_t x = 0;
    std::int64_t y = 0;
    // The same position on the screen, in screen pixels; places the position menu.
    std::int64_t screenX = 0;
    std::int64_t screenY = 0;
    // Buttons and modifier keys held when the event happened.
    bool left = false;
    bool right = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    // WheelTurned only: whole notches, positive away from the user.
    std::int64_t notches = 0;
    // ArrowKey only: how far the anchor point moves, in picture pixels.
    std::int64_t stepX = 0;
    std::int64_t stepY = 0;
};

// What the control needs of the window. Every call happens while a canvas event or a menu
// choice is handled; values the control sets must raise no toolkit event.
class CanvasView {
public:
    virtual ~CanvasView() = default;
    // The main canvas exactly as the user sees it (frame, backdrop, label and, while Hud is 1,
    // the enlarged overlay): the image pixel picks read from, before any redraw.
    virtual const gfx::Image& shownCanvas() const = 0;
    // BorderSlider and BorderLabel show `border` (already within 0 … 10).
    virtual void showBorder(std::int64_t border) = 0;
    // FontSizeLabel shows `fontSize`; FontSizeSlider stands at FontSizeSliderPosition(fontSize).
    virtual void showFontSize(std::int64_t fontSize) = 0;
    // Selects BackBoxOption or BackOutlineOption, without opening a colour chooser.
    virtual void selectBackdropOption(BackdropMode mode) = 0;
    // Opens the position menu with its top-left corner at this screen point. Returns at once;
    // a choice later reaches CanvasControl::HandlePositionMenu, a dismissal nothing.
    virtual void openPositionMenu(std::int64_t screenX, std::int64_t screenY) = 0;
    // Asks the frame renderer for a redraw (it draws only when an input changed).
    virtual void redraw() = 0;
};

// The slider position that shows `fontSize`: the value itself, or the nearer end of the range.
int FontSizeSliderPosition(std::int64_t fontSize);

// Items of the position menu, in menu order (separators stand between Right and Top, and
// between Bottom and PickTextColour). The picks do what shift-, control- and alt-click do.
enum class PositionMenuItem : int {
    Left = 0,
    Center = 1,
    Right = 2,
    Top = 3,
    Middle = 4,
    Bottom = 5,
    PickTextColour = 6,
    PickBoxColour = 7,
    PickOutlineColour = 8,
};
inline constexpr int PositionMenuItems = 9;

class CanvasControl {
public:
    CanvasControl(Settings& settings, const BasePicture& picture, CanvasView& view);

    // Handles one event of the main canvas; asks for at most one redraw. Does nothing while no
    // picture is held. A pick outside the shown canvas image (it should always match the
    // picture's size) changes nothing.
    void HandleCanvasEvent(const CanvasEvent& event);

    // Puts xText or yText on an edge or the centre line of the picture (items 0 … 5 of
    // PositionMenuItem), or picks a colour from the canvas where the menu last opened, clamped
    // to the picture (items 6 … 8); any other number does nothing. Does not redraw: the caller
    // does.
    void HandlePositionMenu(int item);

private:
    enum class Pick { TextColour, Box, Outline };
    void pointerMovedOrLeftPressed(const CanvasEvent& event);
    // Picks the shown canvas pixel at (x, y), already within the picture; false when the
    // shown canvas has no such pixel.
    bool pick(Pick what, std::int64_t x, std::int64_t y);
    void wheelTurned(const CanvasEvent& event);

    Settings& settings_;
    const BasePicture& picture_;
    CanvasView& view_;
    // Where the right drag last stood, and whether the pointer moved with the right button
    // held since the right button was last pressed.
    std::int64_t dragOriginX_ = 0;
    std::int64_t dragOriginY_ = 0;
    bool dragged_ = false;
    // The canvas point where the position menu last opened.
    std::int64_t menuX_ = 0;
    std::int64_t menuY_ = 0;
};

}  // namespace core
