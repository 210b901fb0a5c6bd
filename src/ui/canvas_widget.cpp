#include "ui/canvas_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// One notch of a mouse wheel in Qt's raw angle delta (eighths of a degree).
constexpr int WheelNotch = 120;

std::int64_t ToPixel(qreal coordinate) {
    // Positions arrive as reals (high-DPI screens report fractions); a pixel is the one the
    // point lies in, so negative fractions round down too. The clamp keeps the conversion
    // defined for whatever a synthetic event carries.
    constexpr double limit = 1e15;
    if (!std::isfinite(coordinate)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp<double>(coordinate, -limit, limit)));
}

core::CanvasEvent Translate(core::CanvasEventKind kind, const QSinglePointEvent& event) {
    core::CanvasEvent out;
    out.kind = kind;
    out.x = ToPixel(event.position().x());
    out.y = ToPixel(event.position().y());
    out.screenX = ToPixel(event.globalPosition().x());
    out.screenY = ToPixel(event.globalPosition().y());
    out.left = event.buttons().testFlag(Qt::LeftButton);
    out.right = event.buttons().testFlag(Qt::RightButton);
    out.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    out.control = event.modifiers().testFlag(Qt::ControlModifier);
    out.alt = event.modifiers().testFlag(Qt::AltModifier);
    return out;
}

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted in paintEvent; no background fill, no frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::setImage(const gfx::Image* image) {
    image_ = image;
    update();
}

void CanvasWidget::setCanvasSize(int width, int height) {
    setFixedSize(std::max(width, 0), std::max(height, 0));
}

void CanvasWidget::setControl(core::CanvasControl* control) {
    control_ = control;
    wheelRemainder_ = 0;
}

void CanvasWidget::setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

void CanvasWidget::imageChanged() { update(); }

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (image_ == nullptr || image_->empty()) return;
    if (image_->channels() != 3 && image_->channels() != 4) return;
    const QImage::Format format =
        image_->channels() == 4 ? QImage::Format_RGBX8888 : QImage::Format_RGB888;
    // Wraps the pixels without copying; the QImage lives only for this paint.
    const QImage wrapped(image_->data(), image_->width(), image_->height(),
                         static_cast<qsizetype>(image_->stride()), format);
    painter.drawImage(0, 0, wrapped);
}

bool CanvasWidget::accepting() const { return control_ != nullptr && !(busy_ && busy_()); }

void CanvasWidget::dispatch(core::CanvasEventKind kind, const QMouseEvent& event) {
    control_->HandleCanvasEvent(Translate(kind, event));
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!accepting()) return;
    if (event->button() == Qt::LeftButton) {
        dispatch(core::CanvasEventKind::LeftPressed, *event);
    } else if (event->button() == Qt::RightButton) {
        dispatch(core::CanvasEventKind::RightPressed, *event);
    }
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!accepting()) return;
    if (event->button() == Qt::RightButton) {
        dispatch(core::CanvasEventKind::RightReleased, *event);
    }
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!accepting()) return;
    dispatch(core::CanvasEventKind::PointerMoved, *event);
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!accepting()) return;
    // With alt held the windowing system turns the vertical wheel into horizontal scrolling,
    // so the turn is whichever axis moved.
    const QPoint delta = event->angleDelta();
    const int raw = delta.y() != 0 ? delta.y() : delta.x();
    // Sum in 64 bits: a flood of huge synthetic deltas must not overflow the remainder.
    const std::int64_t total = std::int64_t{wheelRemainder_} + raw;
    const std::int64_t notches = total / WheelNotch;
    wheelRemainder_ = static_cast<int>(total % WheelNotch);
    if (notches == 0) return;

    core::CanvasEvent out = Translate(core::CanvasEventKind::WheelTurned, *event);
    out.notches = notches;
    control_->HandleCanvasEvent(out);
}

}  // namespace ui
