#pragma once
// A drawing surface of fixed size without a border that shows a gfx::Image pixel for pixel at
// (0, 0), unscaled; white wherever no image pixel lies. Used for the main canvas, which hands
// its pointer and wheel events to a core::CanvasControl, and for the preview canvas, which has
// no control and ignores its events.
//
// The widget does not copy the image: it wraps the image's pixels at every paint. Call
// imageChanged() whenever the image's content or size changed (the renderer's canvas notice).

#include <QWidget>

#include <functional>

#include "core/canvas_control.h"
#include "gfx/image.h"

namespace ui {

class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The image shown; 3 channels (RGB) expected, 4 (RGBA) shown with its alpha dropped.
    // Not owned; it must outlive the widget or be replaced first. nullptr shows white.
    void setImage(const gfx::Image* image);
    // Fixes the widget's size in pixels (the picture's W × H for the main canvas).
    void setCanvasSize(int width, int height);
    // Receives the pointer and wheel events; nullptr (the default) ignores them. Not owned.
    void setControl(core::CanvasControl* control);
    // While `busy` returns true every pointer and wheel event is dropped unhandled, partial
    // wheel turns included (the window sets this while a series is being written). An empty
    // function means never busy.
    void setBusy(std::function<bool()> busy);

public slots:
    // Repaints from the image.
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool accepting() const;
    void dispatch(core::CanvasEventKind kind, const QMouseEvent& event);

    const gfx::Image* image_ = nullptr;
    core::CanvasControl* control_ = nullptr;
    std::function<bool()> busy_;
    // Raw wheel delta not yet making a whole notch of 120 units.
    int wheelRemainder_ = 0;
};

}  // namespace ui
