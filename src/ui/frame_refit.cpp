/*
 * Watches the window's own move, resize and show events and calls refit when the frame margins
 * differ from those of the last fit. The filter never consumes an event, so the window still
 * handles each as usual.
 */
#include "ui/frame_refit.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace ui {

FrameRefit::FrameRefit(QWidget& window, std::function<void()> refit)
    : QObject(&window), window_(window), refit_(std::move(refit)), fitted_(FrameMarginsOf(window)) {
    window_.installEventFilter(this);
}

QMargins FrameRefit::FrameMarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // Measured edge by edge: a 4-pixel border under a 30-pixel title bar gives margins 4, 30, 4,
    // 4.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool FrameRefit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
        const QMargins now = FrameMarginsOf(window_);
        // Recorded first: the refit moves the window, which comes back here with these margins.
        if (now != fitted_) {
            fitted_ = now;
            refit_();
        }
    }
    return false;
}

}  // namespace ui
