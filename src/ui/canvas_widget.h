#pragma once
// A drawing surface of fixed size without a border that shows a gfx::Image at (0, 0): pixel
// for pixel, or, where the window cannot hold the picture at its size, through a
// core::ViewMapping that draws it reduced at device resolution. White wherever no image pixel
// lies. Used for the main canvas, which hands its pointer and wheel events to a
// core::CanvasControl in picture pixels, and for the preview canvas, which has no control and
// ignores its events. The main canvas takes the focus by a click or Tab; while it has it, the
// arrow keys move the anchor point by one picture pixel, with Shift held by ten.
//
// Shown pixel for pixel, the widget does not copy the image: it wraps the image's pixels at
// every paint. Shown reduced, it keeps the reduction (gfx::ReducedView), redone at the next
// paint after a change, at the cost of what changed. Call imageChanged() whenever the image's
// content or size changed (the renderer's canvas notice).

#include <QWidget>

#include <functional>

#include "core/view/canvas_control.h"
#include "core/view/view_mapping.h"
#include "gfx/image.h"
#include "gfx/reduced_view.h"

class QPainter;
class QSinglePointEvent;

namespace ui {

class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The image shown; 3 channels (RGB) expected, 4 (RGBA) shown with its alpha dropped.
    // Not owned; it must outlive the widget or be replaced first. nullptr shows white.
    void setImage(const gfx::Image* image);
    // Fixes the widget's size in pixels and shows the image pixel for pixel.
    void setCanvasSize(int width, int height);
    // Fixes the widget's size (width × height in the widget's coordinates) and shows the image
    // through `mapping`: pixel for pixel where it is the identity, else drawn into
    // mapping.viewWidth × viewHeight view pixels, each 1 / viewPixelsPerUnit of a unit. Pointer
    // positions reach the control as the picture pixels they lie on.
    void setView(const core::ViewMapping& mapping, int width, int height);
    // Receives the pointer, wheel and arrow key events; nullptr (the default) ignores them and
    // takes no focus. Not owned.
    void setControl(core::CanvasControl* control);
    // As setControl, with the events handed to `handler` (the window records them as steps
    // of the look); an empty function ignores them.
    void setHandler(std::function<void(const core::CanvasEvent&)> handler);

public slots:
    // Repaints from the image.
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool accepting() const;
    void dispatch(core::CanvasEventKind kind, const QMouseEvent& event);
    void dispatch(const core::CanvasEvent& event);
    core::CanvasEvent translate(core::CanvasEventKind kind, const QSinglePointEvent& event) const;
    bool pixelForPixel() const;
    void paintReduced(QPainter& painter);

    const gfx::Image* image_ = nullptr;
    core::ViewMapping mapping_;
    gfx::ReducedView reduced_;
    // The image changed since the reduction was last brought up to date.
    bool reductionStale_ = true;
    std::function<void(const core::CanvasEvent&)> handler_;
    // Raw wheel delta not yet making a whole notch of 120 units.
    int wheelRemainder_ = 0;
};

}  // namespace ui
