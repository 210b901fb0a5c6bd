#pragma once
// Fits the main window anew once the window manager's frame is known, or whenever it
// changes. A window's frame is known only after the window manager has taken the window
// (after it is shown); until then a fit counts no frame, and a window as tall as the
// screen's available area would have its bottom edge, "Create" with it, pushed off the
// screen by the title bar. The watch compares the frame's margins, at every move, resize
// and show of the window, with the margins of the last fit it asked for, and calls `refit`
// when they differ; `refit` must fit the window anew (MainWindow::RefitWindow) and may
// decline while the window is busy.
//
// A child of the window; the window is not owned.

#include <QMargins>
#include <QObject>

#include <functional>

class QWidget;

namespace ui {

class FrameRefit : public QObject {
public:
    FrameRefit(QWidget& window, std::function<void()> refit);

    // The frame's margins around the window's inner area; all 0 before the window manager has
    // framed it, or where nothing frames it.
    static QMargins FrameMarginsOf(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void()> refit_;
    QMargins fitted_;  // the margins the window was last fitted with
};

}  // namespace ui
