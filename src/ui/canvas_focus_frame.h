#pragma once
// Shows that the main canvas has the keyboard focus (the arrow keys then move the label): a
// ring in the window's margin around the canvas, so no pixel of the picture is covered. It
// follows the canvas's place and size and stands below it.
//
// The canvas must be a child of the same window; the frame is a child of that window too.

#include <QWidget>

namespace ui {

class CanvasFocusFrame : public QWidget {
    Q_OBJECT

public:
    // The ring's width in pixels, within the 10-pixel margin round the canvas.
    static constexpr int RingWidth = 3;

    explicit CanvasFocusFrame(QWidget& canvas);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget& canvas_;
};

}  // namespace ui
