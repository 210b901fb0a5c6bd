#include "ui/series_gate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace ui {
namespace {

bool IsStopKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape) return true;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && key.modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

SeriesGate::SeriesGate(QWidget& window, QAbstractButton& seriesButton)
    : QObject(&window), window_(window), button_(seriesButton) {
    button_.installEventFilter(this);
}

void SeriesGate::shut() {
    if (shut_) return;
    shut_ = true;
    startPress_ = lastPress_;
    qApp->installEventFilter(this);
}

void SeriesGate::open() {
    if (!shut_) return;
    shut_ = false;
    qApp->removeEventFilter(this);
}

bool SeriesGate::eventFilter(QObject* watched, QEvent* event) {
    if (!shut_) {
        const QEvent::Type type = event->type();
        if (watched == &button_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
            lastPress_ = static_cast<QInputEvent*>(event)->timestamp();
        return false;
    }
    return !passes(watched, *event);
}

bool SeriesGate::passes(QObject* watched, QEvent& event) {
    // Input reaches a platform window first and is then sent on to its widgets, where it is
    // judged; shortcuts go to their own objects.
    if (!watched->isWidgetType() && event.type() != QEvent::Shortcut) return true;
    switch (event.type()) {
        case QEvent::KeyPress:
            if (IsStopKey(static_cast<QKeyEvent&>(event))) emit stopAsked();
            return false;
        case QEvent::ShortcutOverride:
            // Taken as the widget's own key, so that no shortcut runs: it comes as a KeyPress.
            event.accept();
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // The pointer shows that nothing can be dropped.
            static_cast<QDropEvent&>(event).ignore();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return watched == &button_ && !isSecondPressOfStart(static_cast<QInputEvent&>(event));
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return watched == &button_;
        case QEvent::Close:
            if (watched == &window_) {
                event.ignore();
                emit closeAsked();
                return false;
            }
            // Another window's close request from the desktop; the program's own closes
            // (a menu or a tool tip going away) go on.
            if (!event.spontaneous()) return true;
            event.ignore();
            return false;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return false;
        default:
            return true;
    }
}

bool SeriesGate::isSecondPressOfStart(const QInputEvent& press) const {
    if (!startPress_ || press.timestamp() < *startPress_) return false;
    const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return press.timestamp() - *startPress_ < interval;
}

}  // namespace ui
