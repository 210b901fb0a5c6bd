/*
 * Moves the column's controls up by the scroll bar's value, each measured from the place it held
 * when this object was built, so the bar's value is the one scroll offset. setRoom sizes the bar's
 * range and the backdrop from the room it is given. The bar's valueChanged signal repositions the
 * controls, a focus change scrolls the focused control into view, and an event filter on the
 * window turns wheel notches over the column into bar moves. Bar and backdrop stay hidden until
 * setRoom finds the room short, and while the bar is hidden neither focus nor wheel scrolls
 * anything.
 */
#include "ui/column_scroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "core/view/window_fit.h"

namespace ui {
namespace {

// The bar fills the column's right rim, right of every control.
constexpr int BarWidth = 10;
// Below the last control, as above the first one.
constexpr int BottomRim = 10;
constexpr int ColumnWidth = static_cast<int>(core::ColumnWidth);
// The height the column needs: down to its last control, plus a rim below it as wide as the one
// above the first.
constexpr int ColumnHeight = static_cast<int>(core::ColumnControlsBottom) + BottomRim;
// One wheel notch moves three rows of the column.
constexpr int NotchStep = 60;

}  // namespace

ColumnScroll::ColumnScroll(QWidget& window, const std::vector<QWidget*>& controls, QWidget& seriesArea)
    : QObject(&window), window_(window) {
    // Each control's geometry is read here, so the controls must stand at their layout places when
    // this runs; scrollTo always moves them from these homes.
    for (QWidget* control : controls) controls_.emplace_back(control, control->geometry());
    backdrop_ = new QWidget(&window);
    backdrop_->setAutoFillBackground(true);
    backdrop_->stackUnder(&seriesArea);
    backdrop_->hide();
    bar_ = new QScrollBar(Qt::Vertical, &window);
    bar_->setObjectName(QStringLiteral("ColumnScrollBar"));
    // The keyboard scrolls by moving the focus: every control it reaches is scrolled into view.
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->hide();
    connect(bar_, &QScrollBar::valueChanged, this, &ColumnScroll::scrollTo);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { reveal(now); });
    window_.installEventFilter(this);
}

int ColumnScroll::offset() const { return bar_->value(); }

void ColumnScroll::setRoom(int room) {
    room_ = std::max(room, 0);
    // The column scrolls only when the room is below ColumnHeight − BottomRim. Example: controls
    // ending at 600 give ColumnHeight 610; a room of 500 gives the range 0..110, so at the end the
    // last control sits 10 pixels above the room's edge.
    const bool scrolls = room_ < ColumnHeight - BottomRim;
    bar_->setRange(0, scrolls ? ColumnHeight - room_ : 0);
    bar_->setPageStep(std::max(room_, 1));
    bar_->setSingleStep(NotchStep / 3);
    bar_->setGeometry(ColumnWidth - BarWidth, 0, BarWidth, room_);
    bar_->setVisible(scrolls);
    // Covers the column's full width from the room's bottom to the window's bottom.
    backdrop_->setGeometry(0, room_, ColumnWidth, std::max(window_.height() - room_, 0));
    backdrop_->setVisible(scrolls);
    if (scrolls) bar_->raise();
    // Repositions the controls for the value as it now stands, even when setRange left it
    // unchanged and so emitted no valueChanged.
    scrollTo(bar_->value());
    reveal(QApplication::focusWidget());
}

void ColumnScroll::scrollTo(int offset) {
    for (const auto& [control, home] : controls_) control->move(home.x(), home.y() - offset);
}

void ColumnScroll::reveal(const QWidget* widget) {
    if (!bar_->isVisible()) return;
    // Walks up from the focused widget to its parents, so focus inside a control reveals the whole
    // control; the walk stops at the window.
    for (; widget != nullptr && widget != &window_; widget = widget->parentWidget()) {
        const auto shown = std::find_if(controls_.begin(), controls_.end(),
                                        [widget](const auto& entry) { return entry.first == widget; });
        if (shown == controls_.end()) continue;
        const QRect& home = shown->second;
        // Example: room 400 and value 0, with a control whose home spans 450..479, give bottom() +
        // 1 = 480 > 400, so the value becomes 480 + 10 − 400 = 90. QScrollBar clamps the value to
        // its range.
        if (home.top() < bar_->value())
            bar_->setValue(home.top() - BottomRim);
        else if (home.bottom() + 1 > bar_->value() + room_)
            bar_->setValue(home.bottom() + 1 + BottomRim - room_);
        return;
    }
}

bool ColumnScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::Wheel || !bar_->isVisible()) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF at = wheel->position();
    if (at.x() >= ColumnWidth || at.y() >= room_) return false;
    // One notch is 120 delta units, which moves 60 pixels; a downward notch (−120) raises the
    // value. A finer delta of 40 moves 20. Returning true keeps the event from the window.
    bar_->setValue(bar_->value() - wheel->angleDelta().y() * NotchStep / 120);
    return true;
}

}  // namespace ui
