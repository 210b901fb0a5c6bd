#pragma once
// Presses of the left button as the platform delivers them, at a given time of the input
// events' own clock (milliseconds), so that tests decide what makes a double-click.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace uitest {

// A press, release or double-click event of the left button on the middle of `widget`.
inline void SendMouse(QWidget* widget, QEvent::Type type, quint64 timestamp) {
    const QPointF at = QRectF(widget->rect()).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(widget, &event);
}

// A click: press at `timestamp`, release 60 ms later.
inline void Click(QWidget* widget, quint64 timestamp) {
    SendMouse(widget, QEvent::MouseButtonPress, timestamp);
    SendMouse(widget, QEvent::MouseButtonRelease, timestamp + 60);
}

// The second press of a double-click whose first press was at `firstPress`, 120 ms later:
// press, double-click, release.
inline void SecondPress(QWidget* widget, quint64 firstPress) {
    SendMouse(widget, QEvent::MouseButtonPress, firstPress + 120);
    SendMouse(widget, QEvent::MouseButtonDblClick, firstPress + 120);
    SendMouse(widget, QEvent::MouseButtonRelease, firstPress + 180);
}

}  // namespace uitest
