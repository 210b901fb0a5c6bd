#include "ui/canvas_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

// One notch of a mouse wheel in Qt's raw angle delta (eighths of a degree).
constexpr int WheelNotch = 120;
// How far an arrow key moves the anchor point, in picture pixels, and with Shift held.
constexpr int ArrowStep = 1;
constexpr int ArrowStepWithShift = 10;

std::int64_t ToScreenPixel(qreal coordinate) {
    // The pixel the point lies in, negative fractions rounding down; the clamp keeps the
    // conversion defined for whatever a synthetic event carries.
    constexpr double limit = 1e15;
    if (!std::isfinite(coordinate)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp<double>(coordinate, -limit, limit)));
}

QImage::Format FormatOf(const gfx::Image& image) {
    return image.channels() == 4 ? QImage::Format_RGBX8888 : QImage::Format_RGB888;
}

// Wraps the pixels without copying; the QImage must not outlive `image`.
QImage Wrap(const gfx::Image& image) {
    return QImage(image.data(), image.width(), image.height(), static_cast<qsizetype>(image.stride()),
                  FormatOf(image));
}

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted in paintEvent; no background fill, no frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::setImage(const gfx::Image* image) {
    image_ = image;
    reductionStale_ = true;
    update();
}

void CanvasWidget::setCanvasSize(int width, int height) {
    setView(core::IdentityMapping(std::max(width, 0), std::max(height, 0)), width, height);
}

void CanvasWidget::setView(const core::ViewMapping& mapping, int width, int height) {
    mapping_ = mapping;
    reductionStale_ = true;
    setFixedSize(std::max(width, 0), std::max(height, 0));
    update();
}

void CanvasWidget::setControl(core::CanvasControl* control) {
    if (control == nullptr) {
        setHandler({});
    } else {
        setHandler([control](const core::CanvasEvent& event) { control->HandleCanvasEvent(event); });
    }
}

void CanvasWidget::setHandler(std::function<void(const core::CanvasEvent&)> handler) {
    handler_ = std::move(handler);
    wheelRemainder_ = 0;
    setFocusPolicy(handler_ ? Qt::StrongFocus : Qt::NoFocus);
}

void CanvasWidget::imageChanged() {
    reductionStale_ = true;
    update();
}

bool CanvasWidget::pixelForPixel() const {
    return mapping_ == core::IdentityMapping(mapping_.pictureWidth, mapping_.pictureHeight);
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (image_ == nullptr || image_->empty()) return;
    if (image_->channels() != 3 && image_->channels() != 4) return;
    if (pixelForPixel()) {
        painter.drawImage(0, 0, Wrap(*image_));
    } else {
        paintReduced(painter);
    }
}

void CanvasWidget::paintReduced(QPainter& painter) {
    if (reductionStale_) {
        reduced_.update(*image_, static_cast<int>(std::min<std::int64_t>(mapping_.viewWidth, image_->width())),
                        static_cast<int>(std::min<std::int64_t>(mapping_.viewHeight, image_->height())));
        reductionStale_ = false;
    }
    if (reduced_.view().empty()) return;
    // One view pixel to a device pixel: the painter puts it there without resampling.
    QImage wrapped = Wrap(reduced_.view());
    wrapped.setDevicePixelRatio(mapping_.viewPixelsPerUnit);
    painter.drawImage(QPointF(0, 0), wrapped);
}

bool CanvasWidget::accepting() const { return static_cast<bool>(handler_); }

core::CanvasEvent CanvasWidget::translate(core::CanvasEventKind kind, const QSinglePointEvent& event) const {
    core::CanvasEvent out;
    out.kind = kind;
    const core::PicturePoint at = core::PictureAt(mapping_, event.position().x(), event.position().y());
    out.x = at.x;
    out.y = at.y;
    out.screenX = ToScreenPixel(event.globalPosition().x());
    out.screenY = ToScreenPixel(event.globalPosition().y());
    out.left = event.buttons().testFlag(Qt::LeftButton);
    out.right = event.buttons().testFlag(Qt::RightButton);
    out.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    out.control = event.modifiers().testFlag(Qt::ControlModifier);
    out.alt = event.modifiers().testFlag(Qt::AltModifier);
    return out;
}

void CanvasWidget::dispatch(core::CanvasEventKind kind, const QMouseEvent& event) {
    dispatch(translate(kind, event));
}

void CanvasWidget::dispatch(const core::CanvasEvent& event) { handler_(event); }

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

    core::CanvasEvent out = translate(core::CanvasEventKind::WheelTurned, *event);
    out.notches = notches;
    dispatch(out);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    // Any other modifier leaves the key to the window's shortcuts.
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const int step = event->modifiers().testFlag(Qt::ShiftModifier) ? ArrowStepWithShift : ArrowStep;
    core::CanvasEvent out;
    out.kind = core::CanvasEventKind::ArrowKey;
    switch (event->key()) {
        case Qt::Key_Left: out.stepX = -step; break;
        case Qt::Key_Right: out.stepX = step; break;
        case Qt::Key_Up: out.stepY = -step; break;
        case Qt::Key_Down: out.stepY = step; break;
        default: QWidget::keyPressEvent(event); return;
    }
    if (others != Qt::NoModifier || !handler_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (accepting()) dispatch(out);
}

}  // namespace ui
