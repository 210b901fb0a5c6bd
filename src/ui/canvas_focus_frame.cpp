/*
 * Draws a highlight-coloured ring as a sibling placed below a canvas widget. An event filter on
 * the canvas re-places and restacks it when the canvas moves or resizes, and shows or hides it
 * with focus. paintEvent fills the whole rectangle, so only the edge the canvas leaves uncovered
 * shows.
 */
#include "ui/canvas_focus_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>

namespace ui {

CanvasFocusFrame::CanvasFocusFrame(QWidget& canvas) : QWidget(canvas.parentWidget()), canvas_(canvas) {
    setObjectName(QStringLiteral("CanvasFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    canvas_.installEventFilter(this);
    follow();
    setVisible(canvas_.hasFocus());
}

void CanvasFocusFrame::follow() {
    // A 200×100 canvas at (10,10) gives a 206×106 frame at (7,7).
    setGeometry(canvas_.geometry().adjusted(-RingWidth, -RingWidth, RingWidth, RingWidth));
    stackUnder(&canvas_);
}

bool CanvasFocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &canvas_) {
        switch (event->type()) {
            case QEvent::FocusIn: follow(); show(); break;
            case QEvent::FocusOut: hide(); break;
            case QEvent::Move:
            case QEvent::Resize: follow(); break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CanvasFocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

}  // namespace ui
