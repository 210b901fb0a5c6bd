#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

#include "ui/canvas_widget.h"
#include "ui/column_scroll.h"
#include "ui/frame_refit.h"

namespace ui {
namespace {

int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The screen under the window's centre; before the window has a place, its own screen.
const QScreen* ScreenOf(const QWidget& window) {
    if (const QScreen* under = QGuiApplication::screenAt(window.frameGeometry().center())) return under;
    if (const QScreen* own = window.screen()) return own;
    return QGuiApplication::primaryScreen();
}

core::ScreenRect Area(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// The facts of the screen the window is on, for a window wanted at `corner` with `inner` size.
// The frame is known only once the window has been shown; before, it counts as none (and
// ui/frame_refit.h fits the window again once it is known). Without
// any screen the window is taken to fit.
core::WindowRequest RequestOnScreen(const QWidget& window, int pictureWidth, int pictureHeight,
                                    core::ScreenPoint corner, core::InnerSize inner) {
    core::WindowRequest request;
    request.pictureWidth = pictureWidth;
    request.pictureHeight = pictureHeight;
    request.corner = corner;
    request.inner = inner;
    const QMargins frame = FrameRefit::FrameMarginsOf(window);
    request.frame = {frame.left(), frame.top(), frame.right(), frame.bottom()};
    if (const QScreen* screen = ScreenOf(window)) {
        request.available = Area(screen->availableGeometry());
        request.devicePixelRatio = screen->devicePixelRatio();
    } else {
        constexpr std::int64_t unlimited = std::numeric_limits<int>::max();
        request.available = {corner.x, corner.y, unlimited, unlimited};
    }
    return request;
}

}  // namespace

core::WindowFit OpeningFit(const QWidget& window, int pictureWidth, int pictureHeight) {
    const core::InnerSize inner = core::OpeningInnerSize(pictureWidth, pictureHeight);
    const QScreen* screen = ScreenOf(window);
    const core::ScreenPoint corner =
        screen != nullptr ? core::CentredCorner(Area(screen->geometry()), inner) : core::ScreenPoint{};
    return core::FitWindow(RequestOnScreen(window, pictureWidth, pictureHeight, corner, inner));
}

core::WindowFit Refit(const QWidget& window, int pictureWidth, int pictureHeight) {
    const core::InnerSize inner = core::LayoutInnerSize(pictureWidth, pictureHeight);
    const core::ScreenPoint corner =
        core::CentreKeepingCorner({window.x(), window.y()}, {window.width(), window.height()}, inner);
    return core::FitWindow(RequestOnScreen(window, pictureWidth, pictureHeight, corner, inner));
}

void ApplyFit(const core::WindowFit& fit, const FittedControls& controls) {
    controls.window.move(ToInt(fit.corner.x), ToInt(fit.corner.y));
    controls.window.setFixedSize(ToInt(fit.inner.width), ToInt(fit.inner.height));
    controls.mainCanvas.setView(fit.view, ToInt(fit.canvas.width), ToInt(fit.canvas.height));
    controls.mainCanvas.move(ToInt(core::ColumnWidth), ToInt(core::CanvasTop));
    controls.scaleCaption.setGeometry(ToInt(fit.caption.x), ToInt(fit.caption.y), ToInt(fit.caption.width),
                                      ToInt(fit.caption.height));
    controls.scaleCaption.setText(QStringLiteral("%1 %").arg(static_cast<qlonglong>(fit.percent)));
    controls.scaleCaption.setVisible(fit.scaled);
    const int bottom = ToInt(fit.buttonsY);
    controls.createButton.move(controls.createButton.x(), bottom);
    controls.aboutButton.move(controls.aboutButton.x(), bottom);
    controls.column.setRoom(ToInt(fit.columnRoom));
}

}  // namespace ui
