#pragma once
// Lets the control column scroll where the window is too short for it. On a short screen, or
// at a large scale factor, the window is reduced to the screen (core/view/window_fit.h) and
// the column's controls (down to core::ColumnControlsBottom) get less room above the series
// area than they need. A narrow scroll bar then stands in the column's right rim; it and the
// wheel over the column move the controls; what moves below the room is hidden behind the
// series area's backdrop; and a control that takes the keyboard focus is scrolled into view,
// so that Tab reaches every control. Where the room suffices, every control stands at its
// place in the layout and neither bar nor backdrop shows.
//
// A child of the window; the window and the controls are not owned.

#include <QObject>
#include <QRect>

#include <utility>
#include <vector>

class QScrollBar;
class QWidget;

namespace ui {

class ColumnScroll : public QObject {
public:
    // `controls`, children of `window` standing at their places in the layout, are the column's;
    // the backdrop stands right under `seriesArea`, the lowest widget of the series area.
    ColumnScroll(QWidget& window, const std::vector<QWidget*>& controls, QWidget& seriesArea);

    // The height the column's controls have from the window's top (core::WindowFit::columnRoom).
    void setRoom(int room);

    // How far the column is scrolled, in pixels; 0 where it is not.
    int offset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollTo(int offset);
    // Scrolls so that `widget`, when it is one of the column's controls or inside one, shows whole.
    void reveal(const QWidget* widget);

    QWidget& window_;
    std::vector<std::pair<QWidget*, QRect>> controls_;  // each with its place in the layout
    QWidget* backdrop_ = nullptr;
    QScrollBar* bar_ = nullptr;
    int room_ = 0;
};

}  // namespace ui
